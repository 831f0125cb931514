#include "ChipFactory.h"

#include "ChipI2CEeprom.h"
#include "ChipM25P80.h"
#include "ChipMicrowireEeprom.h"
#include "ChipThermometer.h"

namespace sim {

std::unique_ptr<Chip> MakeChip(const ChipOptions& options, uint32_t boxSerial) {
    switch (options.kind) {
        case ChipKind::I2C_EEPROM:
            return std::make_unique<ChipI2CEeprom>(options);
        case ChipKind::MICROWIRE_EEPROM:
            return std::make_unique<ChipMicrowireEeprom>(options);
        case ChipKind::FLASH_M25P80:
            return std::make_unique<ChipM25P80>(options);
        case ChipKind::THERMOMETER:
            return std::make_unique<ChipThermometer>(options, boxSerial);
        case ChipKind::NONE:
            break;
    }
    return nullptr;
}

}  // namespace sim
