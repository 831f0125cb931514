// The datasheet facts of the I2C EEPROMs the simulated box can carry, kept
// apart from any programmer's own list: a bench names a chip, the table says
// how that chip behaves.
#ifndef BEXIL_SIM_CHIP_TABLE_H
#define BEXIL_SIM_CHIP_TABLE_H

#include <cstddef>
#include <string>
#include <vector>

namespace sim {

struct I2CEepromFacts {
    const char* name;
    std::size_t size;     // bytes
    int pageSize;         // bytes of one page write; more wrap inside the page
    int addressBytes;     // 1: one word-address byte, 2: two
    int blockSelectBits;  // control-byte bits B0 upwards that extend a one-byte address
};

// Every 24xx chip of the bench, smallest first.
const std::vector<I2CEepromFacts>& I2CEepromTable();
// The chip of that name, in any case; null when there is none.
const I2CEepromFacts* FindI2CEeprom(const std::string& name);

}  // namespace sim

#endif
