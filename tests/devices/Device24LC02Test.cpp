// The 24LC02 end to end in a real frame: Write with verify, Read, a refused
// open and a failed read, from the action to the editor and the chip image.
#include <gtest/gtest.h>

#include "Device24LC02.h"
#include "DeviceOnBench.h"

namespace {
using Lines = std::vector<std::string>;

const std::string bench = "[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n";

Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Lines writeLines = {"OPEN_OK", "PoweronVdd: POWERON_OK", "I2CSetSpeed: OK", "CLOSE_OK", "Write done."};
const Lines readLines = {"OPEN_OK",
                         "PoweronVdd: POWERON_OK",
                         "I2CSetSpeed: OK",
                         "I2CStart: OK",
                         "I2C control byte: I2C_ACK",
                         "I2C word address: I2C_ACK",
                         "I2CStart: OK",
                         "I2C control byte: I2C_ACK",
                         "I2CStop: OK",
                         "CLOSE_OK",
                         "Read done."};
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
    const std::vector<std::pair<const char*, Lines>> cases = {
        {"Write", {"OPEN_NOTFOUND", "Cannot open programmer."}},
        {"Read", {"OPEN_NOTFOUND", "Cannot open programmer."}},
        {"Verify", {"OPEN_NOTFOUND", "Cannot open programmer.", "Verification failed."}},
    };
    for (const auto& [action, lines] : cases) {
        SCOPED_TRACE(action);
        DeviceOnBench box(bench, Pattern(256, 6));
        box.library.programmerSN = 0x123456;
        box.Attach<Device24LC02>();
        box.Editor() = Pattern(256, 7);
        box.Run(action);
        EXPECT_EQ(box.TakeLog(), lines);
        EXPECT_EQ(box.Editor(), Pattern(256, 7));
        EXPECT_EQ(box.Chip(), Pattern(256, 6));
    }
}

// The box vanishes after the open, the five step answers and 100 data answers.
TEST(Device24LC02, UnpluggedBoxDuringTheReadFailsAndKeepsTheEditor) {
    const Lines failedRead = {"OPEN_OK",
                              "PoweronVdd: POWERON_OK",
                              "I2CSetSpeed: OK",
                              "I2CStart: OK",
                              "I2C control byte: I2C_ACK",
                              "I2C word address: I2C_ACK",
                              "I2CStart: OK",
                              "I2C control byte: I2C_ACK",
                              "Data read failed",
                              "I2CStop: UNKNOWN",
                              "UNKNOWN"};
    for (const char* action : {"Read", "Verify"}) {
        SCOPED_TRACE(action);
        DeviceOnBench box(bench + "unplug_after = 108\n", Pattern(256, 10));
        auto& device = box.Attach<Device24LC02>();
        box.Editor() = Pattern(256, 11);
        box.Run(action);
        EXPECT_EQ(box.TakeLog(),
                  failedRead + Lines{std::string(std::string(action) == "Read" ? "Read" : "Verification") +
                                     " failed: the box stopped answering."});
        EXPECT_EQ(box.Editor(), Pattern(256, 11));
        EXPECT_EQ(device.Model().data, std::vector<unsigned char>(256, 0));
    }
}
