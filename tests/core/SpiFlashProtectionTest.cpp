// Clearing an SPI flash's protection on the simulated box: a cleared status
// register lets the next action of the same library erase the chip, and a
// lock the chip's pin holds is told apart from one the programmer can clear.
#include <gtest/gtest.h>

#include "ChipOnBench.h"
#include "SpiFlashProtection.h"

TEST(SpiFlashProtection, ClearedProtectionLetsTheSameLibraryEraseTheChip) {
    ChipOnBench box("[box 00A1B2]\nchip = M25P80\nimage = chip.bin\nstatus_register = 0x9C\n",
                    Pattern(1048576, 3));
    box.Attach(ChipCatalogue::FlashM25P80());
    EXPECT_FALSE(box.Run("Erase").Succeeded());
    const UnprotectResult result = UnprotectSpiFlash(box.session, ChipCatalogue::FlashM25P80());
    EXPECT_EQ(result.kind, UnprotectResult::UNPROTECTED);
    EXPECT_EQ(result.statusBefore, 0x9C);
    EXPECT_EQ(result.statusAfter, 0x00);
    EXPECT_TRUE(box.Run("Erase").Succeeded());
    EXPECT_EQ(box.Chip(), std::vector<unsigned char>(1048576, 0xFF));
}

TEST(SpiFlashProtection, TellsTheLocksApart) {
    const struct {
        const char* bench;
        UnprotectResult::Kind kind;
    } cases[] = {
        {"status_register = 0x9C\nwrite_protect = true\n", UnprotectResult::HARDWARE_LOCKED},
        {"status_register = 0x1C\nwrite_protect = true\n", UnprotectResult::UNPROTECTED},
        {"", UnprotectResult::ALREADY_CLEAR},
    };
    for (const auto& lock : cases) {
        SCOPED_TRACE(lock.bench);
        ChipOnBench box(std::string("[box 00A1B2]\nchip = M25P80\n") + lock.bench);
        EXPECT_EQ(UnprotectSpiFlash(box.session, ChipCatalogue::FlashM25P80()).kind, lock.kind);
    }
    ChipOnBench empty("[box 00A1B2]\nchip = none\n");
    const UnprotectResult missing = UnprotectSpiFlash(empty.session, ChipCatalogue::FlashM25P80());
    EXPECT_EQ(missing.kind, UnprotectResult::NOT_FOUND);
    EXPECT_EQ(missing.jedecId, 0u);
}
