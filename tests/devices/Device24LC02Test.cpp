// The 24LC02 end to end in a real frame: Write with verify, Read, a refused
// open and a failed read, from the action to the editor and the chip image.
#include <gtest/gtest.h>

#include "Device24LC02.h"
#include "DeviceOnBench.h"
#include "ExpectedLogs.h"

namespace {
const std::string bench = "[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n";

const Lines writeLines = Write24LC02();
const Lines readLines = Read24LC02();
}  // namespace

TEST(Device24LC02, WriteWithVerifyPutsTheEditorOnTheChip) {
    DeviceOnBench box(bench, Pattern(256, 1));
    box.Attach<Device24LC02>();
    box.Editor() = Pattern(256, 2);
    box.Run("Write");
    EXPECT_EQ(box.TakeLog(), writeLines + readLines + Lines{"Verification OK."});
    EXPECT_EQ(box.Chip(), Pattern(256, 2));
    EXPECT_EQ(box.Editor(), Pattern(256, 2));
}

TEST(Device24LC02, ReadPutsTheChipIntoTheEditor) {
    DeviceOnBench box(bench, Pattern(256, 3));
    auto& device = box.Attach<Device24LC02>();
    box.Run("Read");
    EXPECT_EQ(box.TakeLog(), readLines);
    EXPECT_EQ(box.Editor(), Pattern(256, 3));
    EXPECT_EQ(device.Model().data, Pattern(256, 3));
}

TEST(Device24LC02, RefusedOpenEndsTheActionAndKeepsTheEditor) {
    for (const char* action : {"Write", "Read", "Verify"}) {
        SCOPED_TRACE(action);
        DeviceOnBench box(bench, Pattern(256, 6));
        box.library.programmerSN = 0x123456;
        box.Attach<Device24LC02>();
        box.Editor() = Pattern(256, 7);
        box.Run(action);
        EXPECT_EQ(box.TakeLog(), RefusedOpen(action));
        EXPECT_EQ(box.Editor(), Pattern(256, 7));
        EXPECT_EQ(box.Chip(), Pattern(256, 6));
    }
}

// The box vanishes after the open, the five step answers and 100 data answers.
TEST(Device24LC02, UnpluggedBoxDuringTheReadFailsAndKeepsTheEditor) {
    const I2CAnswers vanished{"POWERON_OK", "OK", "I2C_ACK", "UNKNOWN", "UNKNOWN"};
    for (const char* action : {"Read", "Verify"}) {
        SCOPED_TRACE(action);
        DeviceOnBench box(bench + "unplug_after = 108\n", Pattern(256, 10));
        auto& device = box.Attach<Device24LC02>();
        box.Editor() = Pattern(256, 11);
        box.Run(action);
        EXPECT_EQ(box.TakeLog(), Read24LC02(vanished, ActionFailed(action, vanishedCause)));
        EXPECT_EQ(box.Editor(), Pattern(256, 11));
        EXPECT_EQ(device.Model().data, std::vector<unsigned char>(256, 0));
    }
}
