// The panel's answer texts: every fixed text, the pattern rules and their order.
#include <gtest/gtest.h>

#include "AnswerText.h"

namespace {

// One row of the tables below: an answer word and the exact text expected for it. A word without a
// text has "" here, not nullptr, because the test compares the pointer's contents with a
// std::string.
struct AnswerTextCase {
    uint32_t word;
    const char* text;
};

// GoogleTest finds this function through the type's namespace and uses it to show a failing
// parameter, so the report names the word in hex as the tables do. It must stay in the same
// namespace as the struct.
void PrintTo(const AnswerTextCase& c, std::ostream* os) {
    *os << std::hex << "0x" << c.word;
}

// The class adds nothing to the fixture; it binds the parameter type, and the three suites below
// feed the one test body.
class PanelAnswerTextTest : public testing::TestWithParam<AnswerTextCase> {};

TEST_P(PanelAnswerTextTest, GivesTheTextOfTheWord) {
    EXPECT_EQ(AnswerText(GetParam().word).ToStdString(), GetParam().text);
}

// In most rows the upper 16 bits choose the class and the lower 16 the answer: 0x00030001 is class
// 3, answer 1. The last four rows have an upper half of zero and one low bit set, and each bit has
// its own text.
INSTANTIATE_TEST_SUITE_P(
    FixedTexts, PanelAnswerTextTest,
    testing::Values(
        AnswerTextCase{0x00010000, "Open: OK"}, AnswerTextCase{0x00010001, "Open: Programmer not found"},
        AnswerTextCase{0x00010002, "Open: Cannot open programmer"},
        AnswerTextCase{0x00010003, "Open: Programmer is already open."},
        AnswerTextCase{0x00010004, "Open: BEXIL requires at least version 2.08.14 of the USB driver."},
        AnswerTextCase{0x00020000, "Close: OK"},  //
        AnswerTextCase{0x00020001, ""},           // CLOSE_CANNOTCLOSE has no text
        AnswerTextCase{0x00030000, "VDD ON: OK"}, AnswerTextCase{0x00030001, "VDD ON: Overcurrent"},
        AnswerTextCase{0x00030002, "VDD ON: Wrong VDD level selected"}, AnswerTextCase{0x00050000, "OK"},
        AnswerTextCase{0x00050001, "Programmer not opened"}, AnswerTextCase{0x00050002, "Wrong input data"},
        AnswerTextCase{0x00050003, "Analyzer not running"},
        AnswerTextCase{0x00050004, "Error, analyzer running"}, AnswerTextCase{0x00080000, "VPP ON: OK"},
        AnswerTextCase{0x00080001, "VPP ON: Overcurrent"}, AnswerTextCase{0x00080002, "VPP ON: Wrong level"},
        AnswerTextCase{0x00090000, "GO Button: Not pressed"},
        AnswerTextCase{0x00090001, "GO Button: Pressed"},
        AnswerTextCase{0x000B0100, "1-Wire: Present"},  // not a 1-Wire data word
        AnswerTextCase{0x000B0200, "1-Wire: Not present"}, AnswerTextCase{0x000C0100, "I2C: ACK"},  //
        AnswerTextCase{0x000C0200, "I2C: Not ACK"}, AnswerTextCase{0x00000001, "Overcurrent on VDD"},
        AnswerTextCase{0x00000002, "Overcurrent on VPP"}, AnswerTextCase{0x00000004, "Overvoltage on VDD"},
        AnswerTextCase{0x00000008, "Other error"}));

// Here the text is computed from the low bits. 0x21 is 33 tenths, so 3.3 V; 0x09 sets bits 0 and
// 3, which are D and L. Shift bits print at least two hex digits but grow as needed: 0x05, 0x123,
// 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    PatternRules, PanelAnswerTextTest,
    testing::Values(
        AnswerTextCase{0x00070021, "VDD: 3.3 V"},  //
        AnswerTextCase{0x00070000, "VDD: 0.0 V"}, AnswerTextCase{0x000700FF, "VDD: 25.5 V"},
        AnswerTextCase{0x00070105, "VDD: 0.5 V"},  // only the low byte counts
        AnswerTextCase{0x00040009, "Pins: D=1, C=0, I=0, L=1, P=0, R=0, S=0, T=0"},
        AnswerTextCase{0x00040080, "Pins: D=0, C=0, I=0, L=0, P=0, R=0, S=0, T=1"},
        AnswerTextCase{0x00040000, "Pins: D=0, C=0, I=0, L=0, P=0, R=0, S=0, T=0"},
        AnswerTextCase{0x00060000, "ShiftByte in: 0x00"}, AnswerTextCase{0x000600A5, "ShiftByte in: 0xA5"},
        AnswerTextCase{0x000B005A, "1-Wire: 0x5A"},                                           //
        AnswerTextCase{0x000B0000, "1-Wire: 0x00"}, AnswerTextCase{0x000C00FF, "I2C: 0xFF"},  //
        AnswerTextCase{0x000C0000, "I2C: 0x00"}, AnswerTextCase{0x000A0123, "SHIFT BITS: 0x123"},
        AnswerTextCase{0x000A0005, "SHIFT BITS: 0x05"}, AnswerTextCase{0x000AFFFF, "SHIFT BITS: 0xFFFF"},
        AnswerTextCase{0x000D0100, "ANALYZER I2C: ACK"}, AnswerTextCase{0x000D0200, "ANALYZER I2C: NACK"},
        AnswerTextCase{0x000D0400, "ANALYZER I2C: START"}, AnswerTextCase{0x000D0800, "ANALYZER I2C: STOP"},
        AnswerTextCase{0x000D00A0, "ANALYZER I2C: 0xA0"}));

// An unmatched word must give an empty text rather than a neighbour's. 0x00000003 shows that the
// flag texts are matched as whole words and not joined bit by bit.
INSTANTIATE_TEST_SUITE_P(
    WordsWithoutText, PanelAnswerTextTest,
    testing::Values(AnswerTextCase{0xFFFFFFFF, ""},  // UNKNOWN, and what ButtonAGet shows for no answer
                    AnswerTextCase{0x00000003, ""},  // two fatal flags at once
                    AnswerTextCase{0x00000000, ""},
                    AnswerTextCase{0x00010005, ""},    // an open answer with no text
                    AnswerTextCase{0x000B0300, ""},    // 1-Wire class, neither data nor presence
                    AnswerTextCase{0x000C0400, ""},    // I2C class, neither data nor acknowledge
                    AnswerTextCase{0x000E0000, ""}));  // a class the panel does not know

}  // namespace
