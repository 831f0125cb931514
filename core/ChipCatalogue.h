// Every supported chip as a data row: the four of the programmer's Device
// menu, the families' other members, and the plain device that publishes the
// defaults.
#ifndef BEXIL_CHIP_CATALOGUE_H
#define BEXIL_CHIP_CATALOGUE_H

#include <cstdint>
#include <string>
#include <vector>

#include "ChipDescription.h"

namespace ChipCatalogue {
const ChipDescription& Eeprom24LC02();
const ChipDescription& Eeprom93LC46B();
const ChipDescription& FlashM25P80();
const ChipDescription& ThermometerDS18B20();
// "Device": one memory of 16 one-byte words, nothing to do.
const ChipDescription& PlainDevice();

// The four chips of the Device menu, in its order.
const std::vector<const ChipDescription*>& Chips();
// Every row, family by family: the 24xx I2C EEPROMs and the 93xx Microwire
// EEPROMs smallest first, the 25-series SPI flashes maker by maker, the 1-Wire
// thermometers by family code.
const std::vector<const ChipDescription*>& All();
// The row of that name among all of them, in any case; null when there is none.
const ChipDescription* Find(const std::string& name);
// "I2C", "Microwire", "SPI", "1-Wire"; empty for a chip without a bus.
const char* BusName(ChipBus bus);
// The SPI flash that answers this identification (0xMMTTCC); null when none does.
const ChipDescription* FindByJedecId(uint32_t jedecId);
// The 1-Wire chip of this family code; null when none has it.
const ChipDescription* FindByFamilyCode(uint8_t familyCode);
}  // namespace ChipCatalogue

#endif
