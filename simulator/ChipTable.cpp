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

const std::vector<MicrowireEepromFacts>& MicrowireEepromTable() {
    // From the 93XX46/56/66/76/86 datasheets: size, word size, the address
    // field of READ/WRITE/ERASE in each organisation, tWC, tEC (ERAL) and
    // tWL (WRAL).
    static const std::vector<MicrowireEepromFacts> table = {
        {"93LC46A", 128, MicrowireWordSize::X8, 7, 6, 6000, 6000, 15000},           // A6-A0
        {"93LC46B", 128, MicrowireWordSize::X16, 7, 6, 6000, 6000, 15000},          // A5-A0
        {"93LC46C", 128, MicrowireWordSize::ORG_PIN, 7, 6, 6000, 6000, 15000},      //
        {"93LC56A", 256, MicrowireWordSize::X8, 9, 8, 6000, 6000, 15000},           // X A7-A0
        {"93LC56B", 256, MicrowireWordSize::X16, 9, 8, 6000, 6000, 15000},          // X A6-A0
        {"93LC56C", 256, MicrowireWordSize::ORG_PIN, 9, 8, 6000, 6000, 15000},      //
        {"93LC66A", 512, MicrowireWordSize::X8, 9, 8, 6000, 6000, 15000},           // A8-A0
        {"93LC66B", 512, MicrowireWordSize::X16, 9, 8, 6000, 6000, 15000},          // A7-A0
        {"93LC66C", 512, MicrowireWordSize::ORG_PIN, 9, 8, 6000, 6000, 15000},      //
        {"93LC76A", 1024, MicrowireWordSize::X8, 11, 10, 5000, 15000, 30000},       // X A9-A0
        {"93LC76B", 1024, MicrowireWordSize::X16, 11, 10, 5000, 15000, 30000},      // X A8-A0
        {"93LC76C", 1024, MicrowireWordSize::ORG_PIN, 11, 10, 5000, 15000, 30000},  // PE tied high
        {"93LC86A", 2048, MicrowireWordSize::X8, 11, 10, 5000, 15000, 30000},       // A10-A0
        {"93LC86B", 2048, MicrowireWordSize::X16, 11, 10, 5000, 15000, 30000},      // A9-A0
        {"93LC86C", 2048, MicrowireWordSize::ORG_PIN, 11, 10, 5000, 15000, 30000},  // PE tied high
    };
    return table;
}

const MicrowireEepromFacts* FindMicrowireEeprom(const std::string& name) {
    for (const MicrowireEepromFacts& facts : MicrowireEepromTable())
        if (strcasecmp(facts.name, name.c_str()) == 0) return &facts;
    return nullptr;
}

const std::vector<ThermometerFacts>& ThermometerTable() {
    static const std::vector<ThermometerFacts> table = {
        {"DS18S20", 0x10, true},
        {"DS1822", 0x22, false},
        {"DS18B20", 0x28, false},
    };
    return table;
}

const ThermometerFacts* FindThermometer(const std::string& name) {
    for (const ThermometerFacts& facts : ThermometerTable())
        if (strcasecmp(facts.name, name.c_str()) == 0) return &facts;
    return nullptr;
}

}  // namespace sim
