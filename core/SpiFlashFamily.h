// The 25-series SPI NOR flashes (S# on P, DQ0 on D, C on C, DQ1 on I): the
// family and its rows, maker by maker.
#ifndef BEXIL_SPI_FLASH_FAMILY_H
#define BEXIL_SPI_FLASH_FAMILY_H

#include <vector>

#include "ChipDescription.h"

namespace SpiFlashFamily {
// Every member: the M25P chips, then the W25Q and the MX25L chips, each
// smallest first.
const std::vector<ChipDescription>& Rows();
}  // namespace SpiFlashFamily

#endif
