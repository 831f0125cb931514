#include "ChipFactory.h"

#include "Chip93LC46B.h"
#include "ChipDS18B20.h"
#include "ChipI2CEeprom.h"
#include "ChipSpiFlash.h"

namespace sim {

std::unique_ptr<Chip> MakeChip(const ChipOptions& options, uint32_t boxSerial) {
    switch (options.kind) {
        case ChipKind::I2C_EEPROM:
            return std::make_unique<ChipI2CEeprom>(options);
        case ChipKind::EEPROM_93LC46B:
            return std::make_unique<Chip93LC46B>(options);
        case ChipKind::SPI_FLASH:
            return std::make_unique<ChipSpiFlash>(options);
        case ChipKind::THERMOMETER_DS18B20:
            return std::make_unique<ChipDS18B20>(options, boxSerial);
        case ChipKind::NONE:
            break;
    }
    return nullptr;
}

}  // namespace sim
