// Every 24xx row of the catalogue against a simulated box carrying the chip
// of that name: Write, Read and Verify round trips, a write whose bytes cross
// a page boundary, and block-select addressing, each checked in the chip's
// image file.
#include <gtest/gtest.h>

#include "ChipOnBench.h"

namespace {
using Bytes = std::vector<unsigned char>;

std::vector<const ChipDescription*> I2CRows() {
    std::vector<const ChipDescription*> rows;
    for (const ChipDescription* chip : ChipCatalogue::All())
        if (chip->bus == ChipBus::I2C) rows.push_back(chip);
    return rows;
}

std::string BenchWith(const ChipDescription& chip) {
    return std::string("[box 00A1B2]\nchip = ") + chip.name + "\nimage = chip.bin\n";
}

std::size_t SizeOf(const ChipDescription& chip) {
    return static_cast<std::size_t>(chip.memories.front().wordCount);
}

// Writes the editor's bytes at `addresses` only (as a partial Intel HEX file
// would give them), verifies them, and gives back the chip's image.
Bytes WriteOnly(const ChipDescription& chip, const Bytes& before, const Bytes& editor,
                const std::vector<std::size_t>& addresses) {
    ChipOnBench box(BenchWith(chip), before);
    DeviceModel& device = box.Attach(chip);
    box.Editor() = editor;
    device.covered.assign(SizeOf(chip), false);
    for (const std::size_t address : addresses) device.covered[address] = true;
    const ActionOutcome outcome = box.Run("Write");
    EXPECT_EQ(outcome.result, ActionOutcome::DONE) << outcome.ending;
    EXPECT_EQ(outcome.ending, "Verification OK.");
    return box.Chip();
}

Bytes Placed(Bytes image, const Bytes& editor, const std::vector<std::size_t>& addresses) {
    for (const std::size_t address : addresses) image[address] = editor[address];
    return image;
}
}  // namespace

TEST(I2CEepromFamily, EveryRowIsFoundByItsNameInAnyCase) {
    const std::vector<const ChipDescription*> rows = I2CRows();
    for (const ChipDescription* chip : rows) {
        EXPECT_EQ(ChipCatalogue::Find(LowerCase(chip->name)), chip) << chip->name;
    }
    EXPECT_EQ(ChipCatalogue::Find("24LC02"), &ChipCatalogue::Eeprom24LC02());
}

TEST(I2CEepromFamily, WriteReadAndVerifyRoundTrip) {
    for (const ChipDescription* chip : I2CRows()) {
        SCOPED_TRACE(chip->name);
        const std::size_t size = SizeOf(*chip);
        ChipOnBench box(BenchWith(*chip), Pattern(size, 1));
        box.Attach(*chip);
        box.Editor() = Pattern(size, 2);
        const ActionOutcome written = box.Run("Write");
        EXPECT_EQ(written.result, ActionOutcome::DONE) << written.ending;
        EXPECT_EQ(written.ending, "Verification OK.");
        EXPECT_EQ(box.Chip(), Pattern(size, 2));

        box.Editor() = Bytes(size, 0);
        EXPECT_EQ(box.Run("Read").ending, "Read done.");
        EXPECT_EQ(box.Editor(), Pattern(size, 2));
        EXPECT_EQ(box.Run("Verify").ending, "Verification OK.");
        const std::vector<std::string> log = box.TakeLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "Data read failed"), 0);
    }
}

// Three bytes before the middle of the memory and five after it: two page
// writes, and on the chips with block-select bits two blocks.
TEST(I2CEepromFamily, WriteAcrossAPageBoundaryLandsOnBothPages) {
    for (const ChipDescription* chip : I2CRows()) {
        SCOPED_TRACE(chip->name);
        const std::size_t size = SizeOf(*chip);
        std::vector<std::size_t> addresses;
        for (std::size_t address = size / 2 - 3; address < size / 2 + 5; ++address)
            addresses.push_back(address);
        const Bytes before = Pattern(size, 3);
        const Bytes editor = Pattern(size, 4);
        EXPECT_EQ(WriteOnly(*chip, before, editor, addresses), Placed(before, editor, addresses));
    }
}

// One byte in every 256-byte block at its own offset: each lands in its block
// only when the control byte carries the block number.
TEST(I2CEepromFamily, BlockSelectBitsPlaceBytesInTheirBlocks) {
    int checked = 0;
    for (const ChipDescription* chip : I2CRows()) {
        if (chip->i2c.blockSelectBits == 0) continue;
        SCOPED_TRACE(chip->name);
        ++checked;
        const std::size_t size = SizeOf(*chip);
        std::vector<std::size_t> addresses;
        for (std::size_t block = 0; block < size / 256; ++block)
            addresses.push_back(block * 256 + 0x11 * block + 5);
        const Bytes erased(size, 0xFF);
        const Bytes editor = Pattern(size, 5);
        EXPECT_EQ(WriteOnly(*chip, erased, editor, addresses), Placed(erased, editor, addresses));
    }
    EXPECT_EQ(checked, 3);
}
