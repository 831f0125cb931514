// The 24LC02's Write, Read and Verify against the simulated box: the whole
// log, the editor and the chip image on the bench.
#include <gtest/gtest.h>

#include <cmath>

#include "ChipOnBench.h"
#include "ExpectedLogs.h"

namespace {
// Each test starts a new simulated box from this bench text, with extra lines appended where a
// fault is wanted, and may give the chip its first contents. It then attaches the chip, fills the
// editor, runs one action and compares the log line by line. The editor, the device's data and the
// chip image are separate places, so the tests check which of them an action changed: a good read
// fills the first two, a failed one neither. The editor is filled only after Attach.
const std::string bench = "[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n";

// These are the logs of undisturbed runs. Tests of a failing read call Read24LC02 again with the
// answers and the ending they expect.
const Lines writeLines = Write24LC02();
const Lines readLines = Read24LC02();

std::vector<unsigned char> Inverted(std::vector<unsigned char> bytes) {
    // The complement is computed as an int, so the cast cuts it back to one byte: 0x12 becomes
    // 0xED. No byte equals its complement, so every address differs.
    for (auto& byte : bytes) byte = static_cast<unsigned char>(~byte);
    return bytes;
}
}  // namespace

TEST(Chip24LC02, WriteWithVerifyPutsTheEditorOnTheChip) {
    ChipOnBench box(bench, Pattern(256, 1));
    box.Attach(ChipCatalogue::Eeprom24LC02());
    box.Editor() = Pattern(256, 2);
    box.Run("Write");
    // Verifying after a write reads the whole chip again, so a full read log stands between the
    // write and the verdict.
    EXPECT_EQ(box.TakeLog(), writeLines + readLines + Lines{"Verification OK."});
    EXPECT_EQ(box.Chip(), Pattern(256, 2));
    EXPECT_EQ(box.Editor(), Pattern(256, 2));
}

TEST(Chip24LC02, WriteWithoutVerify) {
    ChipOnBench box(bench);
    box.Attach(ChipCatalogue::Eeprom24LC02());
    // The setting belongs to the attached chip, so it is changed after Attach and before the
    // action.
    box.SetSetting("VerifyAfterWrite", false);
    box.Editor() = Pattern(256, 12);
    box.Run("Write");
    EXPECT_EQ(box.TakeLog(), writeLines);
    EXPECT_EQ(box.Chip(), Pattern(256, 12));
}

TEST(Chip24LC02, ReadPutsTheChipIntoTheEditor) {
    ChipOnBench box(bench, Pattern(256, 3));
    auto& device = box.Attach(ChipCatalogue::Eeprom24LC02());
    box.Run("Read");
    EXPECT_EQ(box.TakeLog(), readLines);
    EXPECT_EQ(box.Editor(), Pattern(256, 3));
    EXPECT_EQ(device.data, Pattern(256, 3));
}

TEST(Chip24LC02, VerifyLogsEveryDifference) {
    struct Case {
        const char* what;
        std::vector<unsigned char> chip, editor;
    };
    std::vector<unsigned char> oneDifferent(256, 0);
    oneDifferent[0x1F] = 0x34;
    std::vector<unsigned char> oneExpected(256, 0);
    oneExpected[0x1F] = 0x12;
    const std::vector<Case> cases = {
        {"one byte", oneDifferent, oneExpected},
        {"every byte", Pattern(256, 4), Inverted(Pattern(256, 4))},
        {"none", Pattern(256, 5), Pattern(256, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChipOnBench box(bench, c.chip);
        box.Attach(ChipCatalogue::Eeprom24LC02());
        box.Editor() = c.editor;
        box.Run("Verify");
        // The editor's bytes are the expected ones and come first, the chip's are the ones read.
        // Swapping them would swap the two values in each logged line.
        const Lines differences = ByteDifferences(c.editor, c.chip);
        EXPECT_EQ(box.TakeLog(),
                  readLines + differences +
                      Lines{differences.empty() ? "Verification OK." : "Verification failed."});
        EXPECT_EQ(box.Chip(), c.chip);
        // Verify reads the chip as Read does, but must not put what it read into the editor.
        EXPECT_EQ(box.Editor(), c.editor);
    }
    // The loop takes its expected lines from this helper, so one line written by hand checks the
    // helper itself.
    EXPECT_EQ(ByteDifferences(oneExpected, oneDifferent), Lines{"address 0x1F: expected 0x12, read 0x34"});
}

TEST(Chip24LC02, RefusedOpenEndsTheActionAndKeepsTheEditor) {
    for (const char* action : {"Write", "Read", "Verify"}) {
        SCOPED_TRACE(action);
        ChipOnBench box(bench, Pattern(256, 6));
        // The bench's box is 00A1B2, and asking for another serial number makes the open fail.
        // Write is among the actions, so the chip image is checked below as well.
        box.library.programmerSN = 0x123456;
        box.Attach(ChipCatalogue::Eeprom24LC02());
        box.Editor() = Pattern(256, 7);
        box.Run(action);
        EXPECT_EQ(box.TakeLog(), RefusedOpen(action));
        EXPECT_EQ(box.Editor(), Pattern(256, 7));
        EXPECT_EQ(box.Chip(), Pattern(256, 6));
    }
}

// Every answer after the tripped supply is the fatal flag: nothing of it is a
// byte of the chip, so the read fails and the editor keeps the user's bytes.
TEST(Chip24LC02, OverCurrentFailsTheReadAndKeepsTheEditor) {
    ChipOnBench box(bench + "supply_current_ma = 50\n", Pattern(256, 13));
    auto& device = box.Attach(ChipCatalogue::Eeprom24LC02());
    box.Editor() = Pattern(256, 14);
    box.Run("Read");
    const std::string fatal = "FATAL_OVERCURRENTVDD";
    EXPECT_EQ(box.TakeLog(),
              Read24LC02({"POWERON_OCURR", fatal, fatal, fatal, fatal}, ReadFailed(overCurrentCause)));
    EXPECT_EQ(box.Editor(), Pattern(256, 14));
    // The chip holds a pattern, so bytes kept from the failed read would show up here as something
    // other than zeros.
    EXPECT_EQ(device.data, std::vector<unsigned char>(256, 0));
    EXPECT_EQ(box.Chip(), Pattern(256, 13));
}

TEST(Chip24LC02, SupplySettingReachesTheLibraryInTruncatedMillivolts) {
    // 4.9999 V goes out as 4999 mV and 1.7999 V as 1799 mV. The last four cases must end as a
    // refused level: 1e12 V is far beyond a 32-bit count of millivolts and NaN has no integer
    // value, so C++ leaves a direct conversion of either undefined.
    const std::vector<std::pair<double, const char*>> cases = {
        {5, "POWERON_OK"},
        {0, "POWERON_WRONG_LEVEL"},
        {4.9999, "POWERON_OK"},
        {5.5009, "POWERON_OK"},  // 5500 mV, the box's highest; rounding would give 5501
        {1.7999, "POWERON_WRONG_LEVEL"},
        {1e12, "POWERON_WRONG_LEVEL"},
        {-3.3, "POWERON_WRONG_LEVEL"},
        {std::nan(""), "POWERON_WRONG_LEVEL"},
    };
    for (const auto& [volts, answer] : cases) {
        SCOPED_TRACE(volts);
        ChipOnBench box(bench);
        box.Attach(ChipCatalogue::Eeprom24LC02());
        box.SetSetting("SupplyVoltage", volts);
        box.Run("Read");
        const Lines log = box.TakeLog();
        // The second line and the last one are read below, so a shorter log must stop the test
        // here.
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[1], std::string("PoweronVdd: ") + answer);
        // The answer is turned into a string because comparing two char pointers would compare
        // addresses. In the other branch, rfind from position 0 giving 0 means the line starts
        // with that text; the rest of the line is left open.
        if (std::string(answer) == "POWERON_OK")
            EXPECT_EQ(log.back(), "Read done.");
        else
            EXPECT_EQ(log.back().rfind("Read failed: the box could not supply the chip with ", 0), 0u)
                << log.back();
    }
}

TEST(Chip24LC02, WriteProtectedChipIsCaughtByVerify) {
    ChipOnBench box(bench + "write_protect = true\n", Pattern(256, 8));
    box.Attach(ChipCatalogue::Eeprom24LC02());
    box.Editor() = Pattern(256, 9);
    box.Run("Write");
    // The write log is the same as for an unprotected chip, so nothing in the write itself shows
    // that the bytes were not stored. Only reading back does.
    EXPECT_EQ(box.TakeLog(), writeLines + readLines + ByteDifferences(Pattern(256, 9), Pattern(256, 8)) +
                                 Lines{"Verification failed."});
    EXPECT_EQ(box.Chip(), Pattern(256, 8));
}

// The box vanishes after the open, the five step answers and 100 data answers.
TEST(Chip24LC02, UnpluggedBoxDuringTheReadFailsAndKeepsTheEditor) {
    // The first three answers come before the data. By the last two the box is gone, so they are
    // UNKNOWN.
    const I2CAnswers vanished{"POWERON_OK", "OK", "I2C_ACK", "UNKNOWN", "UNKNOWN"};
    for (const char* action : {"Read", "Verify"}) {
        SCOPED_TRACE(action);
        ChipOnBench box(bench + "unplug_after = 108\n", Pattern(256, 10));
        auto& device = box.Attach(ChipCatalogue::Eeprom24LC02());
        box.Editor() = Pattern(256, 11);
        box.Run(action);
        EXPECT_EQ(box.TakeLog(), Read24LC02(vanished, ActionFailed(action, vanishedCause)));
        EXPECT_EQ(box.Editor(), Pattern(256, 11));
        // The data answers that did arrive are fewer than the chip's 256 bytes, and none of them
        // may be kept: a partial read counts as no read.
        EXPECT_EQ(device.data, std::vector<unsigned char>(256, 0));
    }
}
