// The panel's plain helpers: edit field conversion, pin word, bit order and
// the texts of its labels.
#include <gtest/gtest.h>

#include <optional>

#include "DecimalInteger.h"
#include "PanelBits.h"
#include "PanelTexts.h"

namespace {

// Covers both ends of the 32-bit range, an explicit sign, surrounding blanks and leading zeros.
// "007" is read as decimal 7.
TEST(PanelEditIntegerTest, AcceptsDecimal32BitIntegers) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"3300", 3300},
                 {"0", 0},
                 {"-1", -1},
                 {"+12", 12},
                 {" 90 ", 90},
                 {"007", 7},
                 {"-0", 0},
                 {"2147483647", 2147483647},
                 {"-2147483648", INT32_MIN}};
    for (const auto& c : cases) {
        const std::optional<int32_t> value = ParseDecimalInt32(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_EQ(*value, c.value) << c.text;
    }
}

TEST(PanelEditIntegerTest, RefusesEverythingElse) {
    // 2147483648 and -2147483649 lie one step outside the range, and the twenty-digit text would
    // overflow 64 bits too. Blanks are refused inside a number or on their own, though they are
    // accepted around one.
    for (const char* text : {"", " ", "abc", "12a", "a12", "1 2", "-", "+", "--1", "0x10", "$10", "1.5",
                             "1e3", "2147483648", "-2147483649", "99999999999999999999"}) {
        EXPECT_FALSE(ParseDecimalInt32(text).has_value()) << '"' << text << '"';
    }
}

TEST(PanelEditIntegerTest, ErrorMessageNamesTheText) {
    EXPECT_EQ(NotAnIntegerMessage("abc").ToStdString(), "'abc' is not a valid integer value.");
    EXPECT_EQ(NotAnIntegerMessage("").ToStdString(), "'' is not a valid integer value.");
}

// Position 0 (high impedance) becomes 01, 1 (low) becomes 10 and 2 (high) becomes 11, with D in
// the lowest two bits. For D low and T high, the lowest pair of 0x5555 turns into 10 and the
// highest into 11, which gives 0xD556.
TEST(PanelPinWordTest, TwoBitsPerPinFromD) {
    const struct {
        std::array<int, pinCount> positions;
        uint32_t word;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0x5555},  // all high impedance
        {{1, 0, 0, 0, 0, 0, 0, 2}, 0xD556},  // D low, T high
        {{2, 2, 2, 2, 2, 2, 2, 2}, 0xFFFF},  {{1, 1, 1, 1, 1, 1, 1, 1}, 0xAAAA},
        {{0, 2, 0, 0, 0, 0, 0, 0}, 0x555D},   // C high
        {{-1, 0, 0, 0, 0, 0, 0, 0}, 0x5555},  // no selection counts as high impedance
    };
    for (const auto& c : cases) EXPECT_EQ(PinWord(c.positions), c.word) << std::hex << c.word;
}

TEST(PanelReverseBitsTest, MirrorsTheByte) {
    const struct {
        uint8_t in, out;
    } cases[] = {{0x00, 0x00}, {0x01, 0x80}, {0x03, 0xC0}, {0x80, 0x01},
                 {0xF0, 0x0F}, {0xA5, 0xA5}, {0x12, 0x48}};
    for (const auto& c : cases) EXPECT_EQ(ReverseBits(c.in), c.out) << int(c.in);
    // Mirroring twice must give back the input for all 256 values, which also rules out two bytes
    // sharing one result.
    for (int value = 0; value < 256; ++value)
        EXPECT_EQ(ReverseBits(ReverseBits(static_cast<uint8_t>(value))), value);
}

// Four digits are a minimum width, not a limit: 0x1 is padded to 0001, while longer values keep
// all their digits.
TEST(PanelTextsTest, ReturnedValueHasAtLeastFourHexDigits) {
    EXPECT_EQ(ReturnedValueText(0x10000).ToStdString(), "Returned value: 10000");
    EXPECT_EQ(ReturnedValueText(0x1).ToStdString(), "Returned value: 0001");
    EXPECT_EQ(ReturnedValueText(0xC00AB).ToStdString(), "Returned value: C00AB");
    EXPECT_EQ(ReturnedValueText(0xFFFFFFFF).ToStdString(), "Returned value: FFFFFFFF");
    EXPECT_EQ(NoReturnedValueText().ToStdString(), "Returned value: ");
}

TEST(PanelTextsTest, ProgrammerListShowsCountAndSerialNumbers) {
    EXPECT_EQ(ProgrammerListText({}).ToStdString(), "0");
    EXPECT_EQ(ProgrammerListText({0x00A1B2, 0x00C3D4}).ToStdString(), "2, 00A1B2, 00C3D4");
    // Serial numbers are padded to six hex digits, but a seven-digit one is not cut.
    EXPECT_EQ(ProgrammerListText({0x1234567}).ToStdString(), "1, 1234567");
}

TEST(PanelTextsTest, FirstBytesOfTheReadProcedures) {
    const uint32_t i2cAnswers[] = {0xC00FF, 0xC00FF, 0xC0000, 0xC0012, 0xC0034, 0xC0056};
    // Only the low byte of each answer is shown. Six answers go in and five bytes come out; the
    // sixth, 0x56, is covered by the dots.
    EXPECT_EQ(I2CFirstBytesText(i2cAnswers).ToStdString(), "FF,FF,00,12,34,...");
    // Flash answers arrive least significant bit first.
    const uint32_t flashAnswers[] = {0x600C0, 0x60000, 0x60080, 0x60001, 0x600FF, 0x60048, 0x600A5, 0x60000};
    // Each low byte is mirrored before it is shown, so 0xC0 becomes 03 and 0x48 becomes 12. The
    // eighth answer is again replaced by dots.
    EXPECT_EQ(FlashFirstBytesText(flashAnswers).ToStdString(), "03, 00, 01, 80, FF, 12, A5, ...");
}

// The word counts sixteenths of a degree as a signed 16-bit number, and the fraction is dropped
// towards zero. 0x0191 is 401, and 401 / 16 = 25.06 gives 25. 0xFF5E is -162, or -10.125, and
// gives -10. 0xFFF8 is -0.5 and must give 0, where an arithmetic right shift would give -1.
TEST(PanelTextsTest, TemperatureInWholeDegrees) {
    const struct {
        uint32_t word;
        const char* text;
    } cases[] = {
        {0x07D0, "DS18B20, temperature: 125 degrees C"}, {0x0550, "DS18B20, temperature: 85 degrees C"},
        {0x0191, "DS18B20, temperature: 25 degrees C"},  {0x00A2, "DS18B20, temperature: 10 degrees C"},
        {0x0008, "DS18B20, temperature: 0 degrees C"},   {0x0000, "DS18B20, temperature: 0 degrees C"},
        {0xFFF8, "DS18B20, temperature: 0 degrees C"},   {0xFF5E, "DS18B20, temperature: -10 degrees C"},
        {0xFE6F, "DS18B20, temperature: -25 degrees C"}, {0xFC90, "DS18B20, temperature: -55 degrees C"},
        {0xFFF0, "DS18B20, temperature: -1 degrees C"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TemperatureText(c.word).ToStdString(), c.text) << std::hex << c.word;
}

}  // namespace
