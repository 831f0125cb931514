// The programmer's catalogue and the simulated box's own table of datasheet
// facts, written apart, must tell the same story of every I2C EEPROM,
// Microwire EEPROM, SPI flash and thermometer: a wrong size, page size,
// organisation, addressing, identification, erase size, protected area, write
// cycle, typical time or family code in either is caught here.
#include <gtest/gtest.h>

#include "ChipCatalogue.h"
#include "ChipTable.h"

// Each test walks the whole catalogue, keeps the rows of one bus and looks up the simulated box's
// facts for the same name, so a catalogue row the box lacks fails at the lookup. The count of rows
// visited is then held against the size of the box's table, which catches the opposite case: a
// chip the box knows and the catalogue lacks. Together they prove both lists hold the same chips,
// as long as no name is repeated. A failed ASSERT leaves the test at once, so the remaining chips
// go unchecked, while a failed EXPECT lets the loop go on.
TEST(ChipTables, CatalogueAndSimulatorAgreeOnEveryI2CEeprom) {
    std::size_t rows = 0;
    for (const ChipDescription* chip : ChipCatalogue::All()) {
        if (chip->bus != ChipBus::I2C) continue;
        SCOPED_TRACE(chip->name);
        ++rows;
        const sim::I2CEepromFacts* facts = sim::FindI2CEeprom(chip->name);
        // Must stop the test here, because the comparisons below read through this pointer.
        ASSERT_NE(facts, nullptr) << "the simulated box does not know it";
        ASSERT_EQ(chip->memories.size(), 1u);
        EXPECT_EQ(chip->memories[0].wordWidth, 1);
        // With a word width of one byte, the word count is also the size in bytes.
        EXPECT_EQ(static_cast<std::size_t>(chip->memories[0].wordCount), facts->size);
        EXPECT_EQ(chip->i2c.pageSize, facts->pageSize);
        EXPECT_EQ(chip->i2c.addressBytes, facts->addressBytes);
        EXPECT_EQ(chip->i2c.blockSelectBits, facts->blockSelectBits);
    }
    // Equal counts mean the box's table has no chip left over, since each row counted above was
    // found in it.
    EXPECT_EQ(rows, sim::I2CEepromTable().size()) << "a chip only the simulated box knows";
}

TEST(ChipTables, CatalogueAndSimulatorAgreeOnEverySpiFlash) {
    std::size_t rows = 0;
    for (const ChipDescription* chip : ChipCatalogue::All()) {
        if (chip->bus != ChipBus::Spi) continue;
        SCOPED_TRACE(chip->name);
        ++rows;
        const sim::SpiFlashFacts* facts = sim::FindSpiFlash(chip->name);
        ASSERT_NE(facts, nullptr) << "the simulated box does not know it";
        const SpiFlashGeometry& spi = chip->spi;
        ASSERT_EQ(chip->memories.size(), 1u);
        EXPECT_EQ(chip->memories[0].wordWidth, 1);
        EXPECT_EQ(static_cast<std::size_t>(chip->memories[0].wordCount), facts->size);
        // The first identification byte is the highest: 0x20, 0x20, 0x14 make 0x202014. The first
        // two are widened before the shift so that the sum is unsigned 32-bit arithmetic.
        EXPECT_EQ(spi.jedecId, (uint32_t{facts->identification[0]} << 16) |
                                   (uint32_t{facts->identification[1]} << 8) | facts->identification[2]);
        EXPECT_EQ(spi.addressBytes, 3) << "three address bytes reach 16 MiB";
        EXPECT_EQ(static_cast<std::size_t>(spi.pageSize), facts->pageSize);
        EXPECT_EQ(spi.sectorEraseOpcode, 0xD8);
        EXPECT_EQ(static_cast<std::size_t>(spi.sectorSize), facts->sectorSize);
        EXPECT_EQ(static_cast<std::size_t>(spi.smallSectorSize), facts->smallSectorSize);
        // A small sector size of 0 stands for a chip without small sectors, and then no opcode is
        // expected of it.
        if (spi.smallSectorSize > 0) {
            EXPECT_EQ(spi.smallSectorEraseOpcode, 0x20);
        }
        EXPECT_EQ(spi.blockProtectMask, facts->protectBits);
        EXPECT_EQ(spi.smallestProtectedBytes, facts->smallestProtected);
        // The programmer may read slower than the chip allows, never faster.
        EXPECT_LE(int64_t{spi.fastestReadKilohertz} * facts->readMinimumPeriodNs, 1000000);
        EXPECT_EQ(spi.pageProgram.typicalMicroseconds, facts->pageProgramMicroseconds);
        EXPECT_EQ(spi.sectorErase.typicalMicroseconds, facts->sectorEraseMicroseconds);
        EXPECT_EQ(spi.smallSectorErase.typicalMicroseconds, facts->smallSectorEraseMicroseconds);
        EXPECT_EQ(spi.bulkErase.typicalMicroseconds, facts->chipEraseMicroseconds);
        // The comparison is strict, so a step with both times at 0 fails. The small sector erase
        // is not in this list.
        for (const SpiStepTimes* step : {&spi.pageProgram, &spi.sectorErase, &spi.bulkErase})
            EXPECT_LT(step->typicalMicroseconds, step->maximumMicroseconds);
    }
    EXPECT_EQ(rows, sim::SpiFlashTable().size()) << "a chip only the simulated box knows";
}

TEST(ChipTables, CatalogueAndSimulatorAgreeOnEveryMicrowireEeprom) {
    std::size_t rows = 0;
    for (const ChipDescription* chip : ChipCatalogue::All()) {
        if (chip->bus != ChipBus::Microwire) continue;
        SCOPED_TRACE(chip->name);
        ++rows;
        const sim::MicrowireEepromFacts* facts = sim::FindMicrowireEeprom(chip->name);
        ASSERT_NE(facts, nullptr) << "the simulated box does not know it";
        ASSERT_EQ(chip->memories.size(), 1u);
        const MemoryShape memory = chip->memories[0];
        // The box gives only bytes, so width times count is compared: 64 words of two bytes and
        // 128 words of one byte both pass as 128.
        EXPECT_EQ(static_cast<std::size_t>(memory.wordWidth * memory.wordCount), facts->bytes);
        // The two sides have enumerations of their own, so this table says which values mean the
        // same. A new organisation needs a row here, or the loop below cannot notice a
        // disagreement about it.
        const std::pair<MicrowireOrganisation, sim::MicrowireWordSize> organisations[] = {
            {MicrowireOrganisation::X8, sim::MicrowireWordSize::X8},
            {MicrowireOrganisation::X16, sim::MicrowireWordSize::X16},
            {MicrowireOrganisation::ByOrgPin, sim::MicrowireWordSize::ORG_PIN},
        };
        // For each pair, both sides must say yes or both must say no. If the catalogue said X8 and
        // the box X16, the X8 pair would fail as true against false and the X16 pair as false
        // against true.
        for (const auto& [catalogue, simulator] : organisations)
            EXPECT_EQ(chip->microwire.organisation == catalogue, facts->wordSize == simulator);
        EXPECT_EQ(chip->microwire.addressBitsX8, facts->addressBitsX8);
        EXPECT_EQ(chip->microwire.addressBitsX16, facts->addressBitsX16);
        EXPECT_EQ(chip->microwire.writeCycleMaximumMicroseconds, facts->writeCycleMicroseconds);
    }
    EXPECT_EQ(rows, sim::MicrowireEepromTable().size()) << "a chip only the simulated box knows";
}

TEST(ChipTables, CatalogueAndSimulatorAgreeOnEveryThermometer) {
    std::size_t rows = 0;
    for (const ChipDescription* chip : ChipCatalogue::All()) {
        if (chip->bus != ChipBus::OneWire) continue;
        SCOPED_TRACE(chip->name);
        ++rows;
        const sim::ThermometerFacts* facts = sim::FindThermometer(chip->name);
        ASSERT_NE(facts, nullptr) << "the simulated box does not know it";
        EXPECT_EQ(chip->oneWire.familyCode, facts->familyCode);
        EXPECT_EQ(chip->oneWire.format == ThermometerFormat::HalvesAndCount, facts->countsHalfDegrees);
        // The pointers are compared, so the lookup must give this very row. Two rows with one
        // family code would fail here for at least one of them.
        EXPECT_EQ(ChipCatalogue::FindByFamilyCode(facts->familyCode), chip);
    }
    EXPECT_EQ(rows, sim::ThermometerTable().size()) << "a chip only the simulated box knows";
}
