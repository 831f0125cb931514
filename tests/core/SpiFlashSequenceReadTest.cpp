// The M25P80's Read of the whole 1 MiB flash against the simulated box: the
// whole log, the editor, the image and the four bit aliases.
#include <gtest/gtest.h>

#include "ChipOnBench.h"
#include "ExpectedLogs.h"

namespace {
using Bytes = std::vector<unsigned char>;

constexpr std::size_t chipSize = 1048576;
const std::string bench = "[box 00A1B2]\nchip = M25P80\nimage = chip.bin\n";

const Lines readLines = ReadM25P80();
}  // namespace

TEST(ChipM25P80, ReadPutsTheWholeChipIntoTheEditorAndTheBitAliases) {
    for (const FlashReadCase& c : ReadCasesM25P80()) {
        SCOPED_TRACE(c.what);
        const Bytes expected = c.chip.empty() ? Bytes(chipSize, 0xFF) : c.chip;
        ChipOnBench box(bench, c.chip);
        auto& device = box.Attach(ChipCatalogue::FlashM25P80());
        box.Run("Read");
        EXPECT_EQ(box.TakeLog(), readLines);
        EXPECT_TRUE(device.data == expected);
        EXPECT_TRUE(box.Editor() == expected);
        EXPECT_EQ(box.ShownAliases(), c.aliases);
    }
}

TEST(ChipM25P80, RefusedOpenEndsTheReadAndKeepsTheEditor) {
    ChipOnBench box(bench, Pattern(chipSize, 4));
    box.library.programmerSN = 0x123456;
    auto& device = box.Attach(ChipCatalogue::FlashM25P80());
    box.Editor() = Pattern(chipSize, 5);
    box.Run("Read");
    EXPECT_EQ(box.TakeLog(), RefusedOpen("Read"));
    EXPECT_TRUE(box.Editor() == Pattern(chipSize, 5));
    EXPECT_TRUE(device.data == Bytes(chipSize, 0));
}

// The box vanishes after the four step answers and three blocks and a bit of data.
TEST(ChipM25P80, UnpluggedBoxMidReadLeavesImageAndEditorAlone) {
    ChipOnBench box(bench + "unplug_after = " + std::to_string(4 + 3 * 16384 + 100) + "\n",
                    Pattern(chipSize, 6));
    auto& device = box.Attach(ChipCatalogue::FlashM25P80());
    box.Editor() = Pattern(chipSize, 7);
    box.Run("Read");
    EXPECT_EQ(box.TakeLog(),
              ReadM25P80({"POWERON_OK", "UNKNOWN", "UNKNOWN", "UNKNOWN"}, ReadFailed(vanishedCause)));
    EXPECT_TRUE(box.Editor() == Pattern(chipSize, 7));
    EXPECT_TRUE(device.data == Bytes(chipSize, 0));
    EXPECT_EQ(box.ShownAliases(), (std::vector<std::string>{"0", "0", "0", "0"}));
}
