// Every 25-series SPI flash row of the catalogue against a simulated box
// carrying the chip of that name: Write, Read, Verify and Erase round trips,
// the erase a write picks (a small sector where it costs less), and the
// block-protect bits read with the chip's own protected areas.
#include <gtest/gtest.h>

#include <algorithm>

#include "ChipOnBench.h"
#include "Text.h"

namespace {
using Bytes = std::vector<unsigned char>;
using Lines = std::vector<std::string>;

std::vector<const ChipDescription*> SpiRows() {
    std::vector<const ChipDescription*> rows;
    for (const ChipDescription* chip : ChipCatalogue::All())
        if (chip->bus == ChipBus::Spi) rows.push_back(chip);
    return rows;
}

std::string BenchWith(const std::string& name, const std::string& extra = "") {
    return "[box 00A1B2]\nchip = " + name + "\nimage = chip.bin\n" + extra;
}

const ChipDescription& Row(const char* name) {
    const ChipDescription* chip = ChipCatalogue::Find(name);
    EXPECT_NE(chip, nullptr) << name;
    return chip ? *chip : ChipCatalogue::FlashM25P80();
}

std::size_t SizeOf(const ChipDescription& chip) {
    return static_cast<std::size_t>(chip.memories.front().wordCount);
}

bool Logged(const Lines& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}
}  // namespace

TEST(SpiFlashFamily, EveryRowIsFoundByItsNameAndByItsIdentification) {
    const std::vector<const ChipDescription*> rows = SpiRows();
    for (const ChipDescription* chip : rows) {
        SCOPED_TRACE(chip->name);
        EXPECT_EQ(ChipCatalogue::Find(LowerCase(chip->name)), chip);
        EXPECT_EQ(ChipCatalogue::FindByJedecId(chip->spi.jedecId), chip);
        EXPECT_EQ(std::string(chip->family), "25-series SPI flash");
        EXPECT_EQ(chip->actions.size(), 4u);
        EXPECT_NE(chip->hint.find("\n\nConnection to BEXIL:\n"), std::string::npos);
        ASSERT_EQ(chip->bitAliases.size(), 4u);
        EXPECT_EQ(chip->bitAliases.back().word, chip->memories.front().wordCount - 1);
    }
    EXPECT_EQ(ChipCatalogue::Find("M25P80"), &ChipCatalogue::FlashM25P80());
    EXPECT_EQ(
        std::count(ChipCatalogue::All().begin(), ChipCatalogue::All().end(), &ChipCatalogue::FlashM25P80()),
        1);
}

std::vector<std::string> SpiRowNames() {
    std::vector<std::string> names;
    for (const ChipDescription* chip : SpiRows()) names.emplace_back(chip->name);
    return names;
}

// A chip holding one pattern takes an image that differs in its first and
// last sectors: a bit to set at 0x10 (an erase) and cleared bits in the last
// page (a program only); the chip's image file is the judge. The chips of
// 1 MiB at most go on through the write's verification, Read, Verify and
// Erase: the same bus code serves every size, which the larger ones only
// make slower.
class SpiFlashRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(SpiFlashRoundTrip, WriteAndOnSmallChipsReadVerifyAndErase) {
    const ChipDescription& chip = Row(GetParam().c_str());
    const std::size_t size = SizeOf(chip);
    const bool small = size <= 1048576;
    const Bytes before = Pattern(size, 1);
    Bytes image = before;
    image[0x10] = static_cast<unsigned char>(~before[0x10]);
    image[size - 3] = 0x00;
    image[size - 1] = 0x00;
    ChipOnBench box(BenchWith(chip.name), before);
    box.Attach(chip);
    box.SetSetting("VerifyAfterWrite", small);
    box.Editor() = image;
    const ActionOutcome written = box.Run("Write");
    EXPECT_EQ(written.result, ActionOutcome::DONE) << written.ending;
    EXPECT_EQ(written.ending, small ? "Verification OK." : "Write done.");
    const Lines writeLog = box.TakeLog();
    EXPECT_TRUE(Logged(writeLog, "Reading " + std::to_string(size) + " bytes ..."));
    EXPECT_TRUE(Logged(writeLog, "Erasing 1 sectors ..."));
    if (small) {
        box.Editor() = Bytes(size, 0);
        EXPECT_EQ(box.Run("Read").ending, "Read done.");
        EXPECT_TRUE(box.Editor() == image);
        EXPECT_EQ(box.Run("Verify").ending, "Verification OK.");
        EXPECT_TRUE(box.Run("Erase").Succeeded());
        const Lines log = box.TakeLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "Data read failed"), 0);
        EXPECT_TRUE(Logged(log, "Erase done."));
        image.assign(size, 0xFF);
    }
    box.library.Unload();
    EXPECT_TRUE(box.Chip() == image);
}

INSTANTIATE_TEST_SUITE_P(EveryChip, SpiFlashRoundTrip, testing::ValuesIn(SpiRowNames()),
                         [](const testing::TestParamInfo<std::string>& row) { return row.param; });

// The erase a write needs: one sector with 0xD8, or on a chip with 4 KiB
// sectors those with 0x20 when erasing and reprogramming them takes less
// time; the pages programmed show which it was.
TEST(SpiFlashFamily, AWriteErasesSmallSectorsWhereThatTakesLess) {
    struct Case {
        const char* chip;
        std::size_t first;  // bytes [first, first + count) set to 0xFF ^ pattern
        std::size_t count;
        Lines steps;
    };
    const std::vector<Case> cases = {
        {"M25P80", 0x12345, 1, {"Erasing 1 sectors ...", "Programming 256 pages ..."}},
        {"M25P128", 0x12345, 1, {"Erasing 1 sectors ...", "Programming 1024 pages ..."}},
        {"W25Q80", 0x12345, 1, {"Erasing 1 sectors ...", "Programming 16 pages ..."}},
        {"MX25L8005", 0x12345, 0x2000, {"Erasing 3 sectors ...", "Programming 48 pages ..."}},
        // Every 4 KiB of a sector: one 64 KiB erase instead of sixteen.
        {"W25Q80", 0x20000, 0x10000, {"Erasing 1 sectors ...", "Programming 256 pages ..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chip) + StringFormat(" 0x%06zX", c.first));
        const ChipDescription& chip = Row(c.chip);
        const Bytes before = Pattern(SizeOf(chip), 2);
        Bytes image = before;
        for (std::size_t i = c.first; i < c.first + c.count; ++i)
            image[i] = static_cast<unsigned char>(~before[i]);
        ChipOnBench box(BenchWith(c.chip), before);
        box.Attach(chip);
        box.SetSetting("VerifyAfterWrite", false);
        box.Editor() = image;
        EXPECT_EQ(box.Run("Write").ending, "Write done.");
        const Lines log = box.TakeLog();
        const auto from = std::find(log.begin(), log.end(), "Erasing " + c.steps.front().substr(8));
        EXPECT_EQ(Lines(from, std::min(log.end(), from + 2)), c.steps);
        box.library.Unload();
        EXPECT_TRUE(box.Chip() == image);
    }
}

// BP = 1 protects the chip's smallest top area; the top value of BP3-BP0 the
// whole chip. A write below the area goes ahead.
TEST(SpiFlashFamily, BlockProtectBitsCoverEachChipsOwnArea) {
    struct Case {
        const char* chip;
        const char* status;
        std::size_t changed;
        const char* refusal;  // null: the write goes ahead
    };
    const std::vector<Case> cases = {
        {"M25P05A", "0x04", 0xFFF0,
         "The M25P05A is write-protected from address 0x008000 (status register 0x04)."},
        {"M25P05A", "0x04", 0x7FF0, nullptr},
        {"M25P128", "0x04", 0xFFFFF0,
         "The M25P128 is write-protected from address 0xFC0000 (status register 0x04)."},
        {"W25Q64", "0x08", 0x7C1234,
         "The W25Q64 is write-protected from address 0x7C0000 (status register 0x08)."},
        {"W25Q64", "0x08", 0x7BFFF0, nullptr},
        {"MX25L6405", "0x20", 0x000010,
         "The MX25L6405 is write-protected from address 0x000000 (status register 0x20)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chip) + " " + c.status);
        const ChipDescription& chip = Row(c.chip);
        const Bytes before = Pattern(SizeOf(chip), 3);
        Bytes image = before;
        image[c.changed] = static_cast<unsigned char>(~before[c.changed]);
        ChipOnBench box(BenchWith(c.chip, std::string("status_register = ") + c.status + "\n"), before);
        box.Attach(chip);
        box.SetSetting("VerifyAfterWrite", false);
        box.Editor() = image;
        const bool written = box.Run("Write").Succeeded();
        EXPECT_EQ(written, c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_TRUE(Logged(box.TakeLog(), c.refusal));
        }
        box.library.Unload();
        EXPECT_TRUE(box.Chip() == (c.refusal ? before : image));
    }
}
