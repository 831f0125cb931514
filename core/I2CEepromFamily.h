// The 24xx I2C serial EEPROMs (SDA on D, SCL on C): the family and its rows.
#ifndef BEXIL_I2C_EEPROM_FAMILY_H
#define BEXIL_I2C_EEPROM_FAMILY_H

#include <vector>

#include "ChipDescription.h"

namespace I2CEepromFamily {
// Every member, smallest first.
const std::vector<ChipDescription>& Rows();
}  // namespace I2CEepromFamily

#endif
