// Asking the chip what it is, and clearing an SPI flash's protection, on the
// simulated box: what each chip answers, and that a cleared status register
// lets the next action of the same library erase the chip.
#include <gtest/gtest.h>

#include "ChipOnBench.h"
#include "ChipProbe.h"
#include "SpiFlashProtection.h"

namespace {
struct ProbeCase {
    std::string bench;
    ProbeResult::Kind kind;
    const char* chip;  // null: none of the catalogue
    const char* answer;
};

TEST(ChipProbe, NamesTheFlashByItsIdentificationAndTheThermometerByItsFamilyCode) {
    const ProbeCase cases[] = {
        {"chip = M25P80\nimage = chip.bin\n", ProbeResult::SPI_FLASH, "M25P80", "identification 20 20 14"},
        {"chip = DS18B20\n", ProbeResult::ONE_WIRE, "DS18B20", "family code 0x28"},
        {"chip = DS18B20\nparasite = true\n", ProbeResult::ONE_WIRE, "DS18B20", "family code 0x28"},
        {"chip = 24LC02\nimage = chip.bin\n", ProbeResult::NOTHING, nullptr, ""},
        {"chip = 93LC46B\nimage = chip.bin\n", ProbeResult::NOTHING, nullptr, ""},
        {"chip = none\n", ProbeResult::NOTHING, nullptr, ""},
    };
    for (const ProbeCase& probe : cases) {
        SCOPED_TRACE(probe.bench);
        ChipOnBench box("[box 00A1B2]\n" + probe.bench);
        const std::vector<unsigned char> before = box.Chip();
        const ProbeResult result = ProbeChip(box.session);
        EXPECT_EQ(result.kind, probe.kind);
        EXPECT_EQ(result.chip ? std::string(result.chip->name) : std::string(), probe.chip ? probe.chip : "");
        EXPECT_EQ(result.AnswerText().ToStdString(), probe.answer);
        // Asking changes no chip.
        EXPECT_EQ(box.Chip(), before);
        EXPECT_EQ(box.TakeLog().back(), "CLOSE_OK");
    }
}

TEST(ChipProbe, ABoxThatDoesNotOpenIsSaidSo) {
    ChipOnBench box("[box 00A1B2]\nchip = M25P80\n");
    box.library.programmerSN = 0x123456;
    EXPECT_EQ(ProbeChip(box.session).kind, ProbeResult::OPEN_REFUSED);
}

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
}  // namespace
