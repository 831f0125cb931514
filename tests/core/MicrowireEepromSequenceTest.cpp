// The 93LC46B's Write, Read and Verify against the simulated box: the whole
// log, the editor (words high byte first) and the chip image on the bench
// (words low byte first).
#include <gtest/gtest.h>

#include "ChipOnBench.h"
#include "ExpectedLogs.h"
#include "Text.h"

namespace {
using Bytes = std::vector<unsigned char>;

// The box section comes last, so a test can append a line such as vdd_max_mv and have it apply to
// this box.
const std::string bench = "[box 00A1B2]\nchip = 93LC46B\nimage = chip.bin\n";

const Lines writeLines = Write93LC46B();
// Verify reads the chip with the same steps as Read, so these lines serve both; a Verify adds its
// differences and its verdict after them.
const Lines readLines = Read93LC46B();
}  // namespace

// The log must be the write, the read-back and the verdict, in that order. The two bytes of word 0
// differ, so a missing swap shows: 12 34 in the editor has to become 34 12 in the image.
TEST(Chip93LC46B, WriteWithVerifyPutsTheEditorWordsOnTheChip) {
    ChipOnBench box(bench, Pattern(128, 1));
    box.Attach(ChipCatalogue::Eeprom93LC46B());
    Bytes editor = Pattern(128, 2);
    editor[0] = 0x12;  // word 0 shows 1234
    editor[1] = 0x34;
    box.Editor() = editor;
    box.Run("Write");
    EXPECT_EQ(box.TakeLog(), writeLines + readLines + Lines{"Verification OK."});
    const Bytes chip = box.Chip();
    // Stops here on a short or missing image, before the bytes are indexed.
    ASSERT_EQ(chip.size(), 128u);
    EXPECT_EQ(chip[0], 0x34);
    EXPECT_EQ(chip[1], 0x12);
    EXPECT_EQ(chip, SwapWordBytes(editor));
    EXPECT_EQ(box.Editor(), editor);
}

TEST(Chip93LC46B, WriteWithoutVerify) {
    ChipOnBench box(bench);
    box.Attach(ChipCatalogue::Eeprom93LC46B());
    box.SetSetting("VerifyAfterWrite", false);
    box.Editor() = Pattern(128, 3);
    box.Run("Write");
    EXPECT_EQ(box.TakeLog(), writeLines);
    EXPECT_EQ(box.Chip(), SwapWordBytes(Pattern(128, 3)));
}

TEST(Chip93LC46B, ReadShowsTheChipWordsHighByteFirst) {
    Bytes chip = Pattern(128, 4);
    chip[0] = 0x34;  // word 0 = 0x1234
    chip[1] = 0x12;
    ChipOnBench box(bench, chip);
    auto& device = box.Attach(ChipCatalogue::Eeprom93LC46B());
    box.Run("Read");
    EXPECT_EQ(box.TakeLog(), readLines);
    // The model keeps the bytes in the chip's order; the swap shows only in the editor's view of
    // them.
    EXPECT_EQ(device.data, chip);
    EXPECT_EQ(box.Editor()[0], 0x12);
    EXPECT_EQ(box.Editor()[1], 0x34);
    EXPECT_EQ(box.Editor(), SwapWordBytes(chip));
}

// Chip and editor start from the same pattern, and one word is then set on both sides, so that
// word alone can differ.
TEST(Chip93LC46B, VerifyLogsEveryDifferingWord) {
    struct Case {
        const char* what;
        int word;
        unsigned char editorHigh, editorLow, chipHigh, chipLow;
        Lines differences;
    };
    // The logged address counts words, not bytes: word 63 is address 0x3F and lies in bytes 126
    // and 127.
    const std::vector<Case> cases = {
        {"low byte", 5, 0xAB, 0xCD, 0xAB, 0xCC, {"address 0x05: expected 0xABCD, read 0xABCC"}},
        {"high byte", 63, 0x12, 0x34, 0x92, 0x34, {"address 0x3F: expected 0x1234, read 0x9234"}},
        {"none", 7, 0x55, 0xAA, 0x55, 0xAA, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes chip = Pattern(128, 5);
        // The chip side takes the low byte first, while the editor side below takes the high byte
        // first.
        chip[2 * c.word] = c.chipLow;
        chip[2 * c.word + 1] = c.chipHigh;
        Bytes editor = SwapWordBytes(Pattern(128, 5));
        editor[2 * c.word] = c.editorHigh;
        editor[2 * c.word + 1] = c.editorLow;
        ChipOnBench box(bench, chip);
        box.Attach(ChipCatalogue::Eeprom93LC46B());
        box.Editor() = editor;
        box.Run("Verify");
        // A mismatch ends with the bare verdict; a cause follows it only when the read itself
        // could not be done.
        EXPECT_EQ(box.TakeLog(),
                  readLines + c.differences +
                      Lines{c.differences.empty() ? "Verification OK." : "Verification failed."});
        EXPECT_EQ(box.Chip(), chip);
        EXPECT_EQ(box.Editor(), editor);
    }
}

TEST(Chip93LC46B, RefusedOpenEndsTheActionAndKeepsTheEditor) {
    for (const char* action : {"Write", "Read", "Verify"}) {
        SCOPED_TRACE(action);
        ChipOnBench box(bench, Pattern(128, 6));
        // The bench has only box 00A1B2, so asking for another serial number makes the open fail
        // for each action.
        box.library.programmerSN = 0x123456;
        box.Attach(ChipCatalogue::Eeprom93LC46B());
        box.Editor() = Pattern(128, 7);
        box.Run(action);
        EXPECT_EQ(box.TakeLog(), RefusedOpen(action));
        EXPECT_EQ(box.Editor(), Pattern(128, 7));
        EXPECT_EQ(box.Chip(), Pattern(128, 6));
    }
}

// A box whose supply reaches only so far: a Write with verify shows which
// setting each half uses and that the volts are truncated, not rounded. A
// read-back without its supply reads nothing, and the Verify fails.
TEST(Chip93LC46B, WriteUsesTheWriteSupplyAndTheReadBackTheReadSupply) {
    struct Case {
        double writeVolts, readVolts;
        int boxMillivolts;
        bool written, readBack;
    };
    // 5.5009 V is 5500.9 mV: truncated to 5500 it is within the box's limit, rounded to 5501 it
    // would be refused. In the last two rows only one of the two supplies exceeds 4000 mV, which
    // tells the settings apart.
    const std::vector<Case> cases = {
        {5.0, 2.5, 5500, true, true},  {5.5009, 2.5009, 5500, true, true}, {4.0009, 4.0009, 4000, true, true},
        {5.0, 3.3, 4000, false, true}, {3.3, 5.0, 4000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.writeVolts << " V write, " << c.readVolts
                                        << " V read, box up to " << c.boxMillivolts << " mV");
        const Bytes before = Pattern(128, 8);
        const Bytes editor = Pattern(128, 9);
        ChipOnBench box(bench + "vdd_max_mv = " + std::to_string(c.boxMillivolts) + "\n", before);
        auto& device = box.Attach(ChipCatalogue::Eeprom93LC46B());
        box.SetSetting("SupplyVoltageWrite", c.writeVolts);
        box.SetSetting("SupplyVoltageRead", c.readVolts);
        box.Editor() = editor;
        box.Run("Write");
        const Lines log = box.TakeLog();
        // Guards the fixed index below; a shorter log would be read past its end.
        ASSERT_GE(log.size(), 7u);
        EXPECT_EQ(log[2], c.written ? "PoweronVdd: POWERON_OK" : "PoweronVdd: POWERON_WRONG_LEVEL");
        const Bytes chip = box.Chip();
        EXPECT_EQ(chip, c.written ? SwapWordBytes(editor) : before);
        EXPECT_EQ(box.Editor(), editor);
        if (!c.written) {
            // A write without its supply stops before the chip and is not verified.
            EXPECT_EQ(log.back(), "Write failed: the box could not supply the chip with " +
                                      CDoubleText(static_cast<int>(c.writeVolts * 1000) / 1000.0) +
                                      " V (POWERON_WRONG_LEVEL); the chip was not changed.");
            // Still all zero, which shows that no read-back took place.
            EXPECT_EQ(device.verifyData, Bytes(128, 0));
            continue;
        }
        ASSERT_GE(log.size(), 12u);
        // The write half fills seven lines, so the read-back's power-on answer is at 2 + 7 = 9.
        EXPECT_EQ(log[9], c.readBack ? "PoweronVdd: POWERON_OK" : "PoweronVdd: POWERON_WRONG_LEVEL");
        EXPECT_EQ(log[11], c.readBack ? "SetGPIOAnswer: OK" : "Data read failed");
        EXPECT_EQ(device.verifyData, c.readBack ? chip : Bytes(128, 0));
        // The text can name 5 V outright because the only row that writes but cannot read back has
        // a read supply of 5.0.
        EXPECT_EQ(log.back(), c.readBack ? "Verification OK."
                                         : "Verification failed: the box could not supply the chip with 5 V "
                                           "(POWERON_WRONG_LEVEL).");
    }
}

// The box vanishes after the open, the three step answers, the dummy bit and 48 of
// the 128 data answers.
TEST(Chip93LC46B, UnpluggedBoxDuringTheReadFailsAndKeepsTheEditor) {
    // Power-on and the first step succeed; the answers after them are no longer known once the box
    // is gone.
    const ShiftAnswers vanished{"POWERON_OK", "OK", "UNKNOWN", "UNKNOWN"};
    for (const char* action : {"Read", "Verify"}) {
        SCOPED_TRACE(action);
        // 1 open + 3 steps + 1 dummy bit + 48 data answers = 53.
        ChipOnBench box(bench + "unplug_after = 53\n", Pattern(128, 10));
        auto& device = box.Attach(ChipCatalogue::Eeprom93LC46B());
        box.Editor() = Pattern(128, 11);
        box.Run(action);
        EXPECT_EQ(box.TakeLog(), Read93LC46B(vanished, ActionFailed(action, vanishedCause)));
        EXPECT_EQ(box.Editor(), Pattern(128, 11));
        // The 48 answers that did arrive are dropped: neither buffer holds part of a read,
        // whichever action was running.
        EXPECT_EQ(device.data, Bytes(128, 0));
        EXPECT_EQ(device.verifyData, Bytes(128, 0));
    }
}
