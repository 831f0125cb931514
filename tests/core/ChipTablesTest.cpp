// The programmer's catalogue and the simulated box's own table of datasheet
// facts, written apart, must tell the same story of every I2C EEPROM: a wrong
// size, page size or addressing in either is caught here.
#include <gtest/gtest.h>

#include "ChipCatalogue.h"
#include "ChipTable.h"

TEST(ChipTables, CatalogueAndSimulatorAgreeOnEveryI2CEeprom) {
    std::size_t rows = 0;
    for (const ChipDescription* chip : ChipCatalogue::All()) {
        if (chip->bus != ChipBus::I2C) continue;
        SCOPED_TRACE(chip->name);
        ++rows;
        const sim::I2CEepromFacts* facts = sim::FindI2CEeprom(chip->name);
        ASSERT_NE(facts, nullptr) << "the simulated box does not know it";
        ASSERT_EQ(chip->memories.size(), 1u);
        EXPECT_EQ(chip->memories[0].wordWidth, 1);
        EXPECT_EQ(static_cast<std::size_t>(chip->memories[0].wordCount), facts->size);
        EXPECT_EQ(chip->i2c.pageSize, facts->pageSize);
        EXPECT_EQ(chip->i2c.addressBytes, facts->addressBytes);
        EXPECT_EQ(chip->i2c.blockSelectBits, facts->blockSelectBits);
    }
    EXPECT_EQ(rows, sim::I2CEepromTable().size()) << "a chip only the simulated box knows";
}
