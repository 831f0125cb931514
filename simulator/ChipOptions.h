// The bench settings of the chip wired to one box.
#ifndef BEXIL_SIM_CHIP_OPTIONS_H
#define BEXIL_SIM_CHIP_OPTIONS_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ChipTable.h"

namespace sim {

enum class ChipKind { NONE, I2C_EEPROM, MICROWIRE_EEPROM, SPI_FLASH, THERMOMETER };

struct ChipOptions {
    ChipKind kind = ChipKind::NONE;
    const I2CEepromFacts* i2cEeprom = nullptr;              // which chip of the table, for an I2C_EEPROM
    const SpiFlashFacts* spiFlash = nullptr;                // which chip of the table, for an SPI_FLASH
    const MicrowireEepromFacts* microwireEeprom = nullptr;  // for a MICROWIRE_EEPROM
    const ThermometerFacts* thermometer = nullptr;          // for a THERMOMETER
    bool orgHigh = true;                                    // a 93xx C part: ORG tied high (x16) or low (x8)
    int supplyCurrentMa = -1;                               // -1: the chip's own typical draw
    double temperature = 25.0625;
    bool parasite = false;
    bool writeProtect = false;
    long writeCycleMicroseconds = -1;          // -1: the datasheet's maximum (SPI flash: typical)
    long eraseCycleMicroseconds = -1;          // SPI flash: every erase; -1: typical
    uint8_t statusRegister = 0;                // SPI flash: SRWD and the BP bits as the bench finds them
    std::map<std::size_t, uint8_t> stuckBits;  // image address -> bits that read 0
};

// Sets the kind (and the table row) of the chip a bench names, in any case
// ("24LC256", "93LC46B", "W25Q64", "DS18S20", ..., "none"); false for a name
// it does not know.
bool ChooseChip(const std::string& name, ChipOptions& options);
// Every name ChooseChip takes, as a bench file spells it.
std::vector<std::string> ChipNames();
// The chip's name as the bench file spells it ("24LC02", ..., "none").
const char* ChipName(const ChipOptions& options);
// Size of the chip's image file in bytes (0: none).
std::size_t ChipImageSize(const ChipOptions& options);

}  // namespace sim

#endif
