#include "ChipTable.h"

#include <strings.h>

namespace sim {

const std::vector<I2CEepromFacts>& I2CEepromTable() {
    // From the chips' datasheets: organisation, page write buffer, and how the
    // word address is sent.
    static const std::vector<I2CEepromFacts> table = {
        {"24LC01", 128, 8, 1, 0},       // one block of 128 x 8
        {"24LC02", 256, 8, 1, 0},       // one block of 256 x 8
        {"24LC04", 512, 16, 1, 1},      // two blocks of 256 x 8
        {"24LC08", 1024, 16, 1, 2},     // four blocks of 256 x 8
        {"24LC16", 2048, 16, 1, 3},     // eight blocks of 256 x 8
        {"24LC32", 4096, 32, 2, 0},     // 4K x 8
        {"24LC64", 8192, 32, 2, 0},     // 8K x 8
        {"24LC128", 16384, 64, 2, 0},   // 16K x 8
        {"24LC256", 32768, 64, 2, 0},   // 32K x 8
        {"24LC512", 65536, 128, 2, 0},  // 64K x 8
    };
    return table;
}

const I2CEepromFacts* FindI2CEeprom(const std::string& name) {
    for (const I2CEepromFacts& facts : I2CEepromTable())
        if (strcasecmp(facts.name, name.c_str()) == 0) return &facts;
    return nullptr;
}

}  // namespace sim
