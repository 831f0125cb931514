/*
 * Turns the kind in a chip's options into a new chip model owned by the caller, and needs the
 * facts pointer of that kind to be set, since the models read it when constructed.
 */
#include "ChipFactory.h"

#include "ChipI2CEeprom.h"
#include "ChipMicrowireEeprom.h"
#include "ChipSpiFlash.h"
#include "ChipThermometer.h"

namespace sim {

std::unique_ptr<Chip> MakeChip(const ChipOptions& options, uint32_t boxSerial) {
    // Without a default case, a compiler that warns about unhandled enumerators can point out a
    // kind added later.
    switch (options.kind) {
        case ChipKind::I2C_EEPROM:
            return std::make_unique<ChipI2CEeprom>(options);
        case ChipKind::MICROWIRE_EEPROM:
            return std::make_unique<ChipMicrowireEeprom>(options);
        case ChipKind::SPI_FLASH:
            return std::make_unique<ChipSpiFlash>(options);
        case ChipKind::THERMOMETER:
            return std::make_unique<ChipThermometer>(options, boxSerial);
        case ChipKind::NONE:
            break;
    }
    return nullptr;
}

}  // namespace sim
