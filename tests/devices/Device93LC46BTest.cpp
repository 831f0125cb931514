// The 93LC46B end to end in a real frame: Write with verify and Read, with the
// editor (words high byte first) and the chip image (words low byte first).
#include <gtest/gtest.h>

#include "Device93LC46B.h"
#include "DeviceOnBench.h"
#include "ExpectedLogs.h"

namespace {
using Bytes = std::vector<unsigned char>;

const std::string bench = "[box 00A1B2]\nchip = 93LC46B\nimage = chip.bin\n";

const Lines writeLines = Write93LC46B();
const Lines readLines = Read93LC46B();
}  // namespace

TEST(Device93LC46B, WriteWithVerifyPutsTheEditorWordsOnTheChip) {
    DeviceOnBench box(bench, Pattern(128, 1));
    box.Attach<Device93LC46B>();
    Bytes editor = Pattern(128, 2);
    editor[0] = 0x12;  // word 0 shows 1234
    editor[1] = 0x34;
    box.Editor() = editor;
    box.Run("Write");
    EXPECT_EQ(box.TakeLog(), writeLines + readLines + Lines{"Verification OK."});
    const Bytes chip = box.Chip();
    ASSERT_EQ(chip.size(), 128u);
    EXPECT_EQ(chip[0], 0x34);
    EXPECT_EQ(chip[1], 0x12);
    EXPECT_EQ(chip, SwapWordBytes(editor));
    EXPECT_EQ(box.Editor(), editor);
}

TEST(Device93LC46B, ReadShowsTheChipWordsHighByteFirst) {
    Bytes chip = Pattern(128, 4);
    chip[0] = 0x34;  // word 0 = 0x1234
    chip[1] = 0x12;
    DeviceOnBench box(bench, chip);
    auto& device = box.Attach<Device93LC46B>();
    box.Run("Read");
    EXPECT_EQ(box.TakeLog(), readLines);
    EXPECT_EQ(device.Model().data, chip);
    EXPECT_EQ(box.Editor()[0], 0x12);
    EXPECT_EQ(box.Editor()[1], 0x34);
    EXPECT_EQ(box.Editor(), SwapWordBytes(chip));
}
