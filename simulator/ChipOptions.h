// The bench settings of the chip wired to one box.
#ifndef BEXIL_SIM_CHIP_OPTIONS_H
#define BEXIL_SIM_CHIP_OPTIONS_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace sim {

enum class ChipKind { NONE, EEPROM_24LC02, EEPROM_93LC46B, FLASH_M25P80, THERMOMETER_DS18B20 };

struct ChipOptions {
    ChipKind kind = ChipKind::NONE;
    int supplyCurrentMa = -1;  // -1: the chip's own typical draw
    double temperature = 25.0625;
    bool parasite = false;
    bool writeProtect = false;
    long writeCycleMicroseconds = -1;          // -1: the datasheet's maximum (M25P80: typical)
    long eraseCycleMicroseconds = -1;          // M25P80 sector and bulk erase; -1: typical
    uint8_t statusRegister = 0;                // M25P80: SRWD and BP2-BP0 as the bench finds them
    std::map<std::size_t, uint8_t> stuckBits;  // image address -> bits that read 0
};

// The chip's name as the bench file spells it ("24LC02", ..., "none").
const char* ChipKindName(ChipKind kind);
// Size of the chip's image file in bytes (0: none).
std::size_t ChipImageSize(ChipKind kind);

}  // namespace sim

#endif
