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

namespace {
constexpr std::size_t KIB = 1024;
constexpr std::size_t MIB = 1024 * KIB;
}  // namespace

SpiFlashRows SpiFlashTable() {
    // From the chips' datasheets: organisation, identification, sectors,
    // block protection, clocks and typical program and erase times. The
    // Winbond parts are the W25Q20/W25Q40 BV parts, the W25Q80BV and the JV/FV
    // parts above it; the Macronix ones the MX25L2005, MX25L4005, MX25L8005,
    // the D parts and the MX25L12835F. Not
    // modelled: the 32 KiB erase (0x52), Winbond's TB/SEC/CMP bits and second
    // status register, Macronix's security and configuration registers.
    // clang-format off
    static const SpiFlashFacts table[] = {
        // name, size, RDID, RES, supply mV, page, 0xD8 and 0x20 sizes, 0x60, BP bits and the
        // BP = 1 area, READ and other clock periods (ns), PP, 0xD8, 0x20 and chip erase (us)
        {"M25P05A",      64 * KIB, {0x20, 0x20, 0x10}, 0x05, 2300, 3600, 256,  32 * KIB, 0, false, 0x0C,  32 * KIB, 50, 20, 1400,  650000,     0,   1700000},
        {"M25P10A",     128 * KIB, {0x20, 0x20, 0x11}, 0x10, 2300, 3600, 256,  32 * KIB, 0, false, 0x0C,  32 * KIB, 50, 20, 1400,  650000,     0,   1700000},
        {"M25P20",      256 * KIB, {0x20, 0x20, 0x12}, 0x11, 2700, 3600, 256,  64 * KIB, 0, false, 0x0C,  64 * KIB, 50, 20, 1400,  600000,     0,   3000000},
        {"M25P40",      512 * KIB, {0x20, 0x20, 0x13}, 0x12, 2700, 3600, 256,  64 * KIB, 0, false, 0x1C,  64 * KIB, 50, 20, 1400,  600000,     0,   4500000},
        {"M25P80",        1 * MIB, {0x20, 0x20, 0x14}, 0x13, 2700, 3600, 256,  64 * KIB, 0, false, 0x1C,  64 * KIB, 50, 25,  640,  600000,     0,   8000000},
        {"M25P16",        2 * MIB, {0x20, 0x20, 0x15}, 0x14, 2700, 3600, 256,  64 * KIB, 0, false, 0x1C,  64 * KIB, 50, 20,  640,  600000,     0,  13000000},
        {"M25P32",        4 * MIB, {0x20, 0x20, 0x16}, 0x15, 2700, 3600, 256,  64 * KIB, 0, false, 0x1C,  64 * KIB, 30, 20, 1400, 1000000,     0,  23000000},
        {"M25P64",        8 * MIB, {0x20, 0x20, 0x17}, 0x16, 2700, 3600, 256,  64 * KIB, 0, false, 0x1C, 128 * KIB, 50, 20, 1400, 1000000,     0,  68000000},
        {"M25P128",      16 * MIB, {0x20, 0x20, 0x18}, 0x17, 2700, 3600, 256, 256 * KIB, 0, false, 0x1C, 256 * KIB, 50, 20, 2500, 2000000,     0, 105000000},
        {"W25Q20",      256 * KIB, {0xEF, 0x40, 0x12}, 0x11, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x1C,  64 * KIB, 20, 10,  700,  150000, 30000,   1000000},  // times: secondary sources
        {"W25Q40",      512 * KIB, {0xEF, 0x40, 0x13}, 0x12, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x1C,  64 * KIB, 20, 10,  700,  150000, 30000,   1000000},  // times: secondary sources
        {"W25Q80",        1 * MIB, {0xEF, 0x40, 0x14}, 0x13, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x1C,  64 * KIB, 20, 10,  700,  150000, 30000,   2000000},
        {"W25Q16",        2 * MIB, {0xEF, 0x40, 0x15}, 0x14, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x1C,  64 * KIB, 20, 10,  700,  150000, 45000,   5000000},
        {"W25Q32",        4 * MIB, {0xEF, 0x40, 0x16}, 0x15, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x1C,  64 * KIB, 20, 10,  700,  150000, 45000,  10000000},
        {"W25Q64",        8 * MIB, {0xEF, 0x40, 0x17}, 0x16, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x1C, 128 * KIB, 20, 10,  700,  150000, 45000,  20000000},
        {"W25Q128",      16 * MIB, {0xEF, 0x40, 0x18}, 0x17, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x1C, 256 * KIB, 20, 10,  700,  150000, 45000,  40000000},
        {"MX25L2005",   256 * KIB, {0xC2, 0x20, 0x12}, 0x11, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x0C,  64 * KIB, 30, 15, 1400, 1000000, 60000,   2000000},  // BP bits, chip erase: secondary sources
        {"MX25L4005",   512 * KIB, {0xC2, 0x20, 0x13}, 0x12, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x1C,  64 * KIB, 30, 15, 1400, 1000000, 60000,   4000000},  // chip erase: secondary sources
        {"MX25L8005",     1 * MIB, {0xC2, 0x20, 0x14}, 0x13, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x1C,  64 * KIB, 30, 15, 1400, 1000000, 60000,   8000000},
        {"MX25L1605",     2 * MIB, {0xC2, 0x20, 0x15}, 0x14, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x1C,  64 * KIB, 30, 15, 1400, 1000000, 90000,  15000000},
        {"MX25L3205",     4 * MIB, {0xC2, 0x20, 0x16}, 0x15, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x3C,  64 * KIB, 30, 15, 1400, 1000000, 90000,  25000000},
        {"MX25L6405",     8 * MIB, {0xC2, 0x20, 0x17}, 0x16, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x3C,  64 * KIB, 30, 15, 1400, 1000000, 90000,  50000000},
        {"MX25L12835F",  16 * MIB, {0xC2, 0x20, 0x18}, 0x17, 2700, 3600, 256,  64 * KIB, 4 * KIB, true, 0x3C,  64 * KIB, 20, 10,  500,  500000, 40000,  50000000},
    };
    // clang-format on
    return {table, sizeof table / sizeof table[0]};
}

const SpiFlashFacts* FindSpiFlash(const std::string& name) {
    for (const SpiFlashFacts& facts : SpiFlashTable())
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
