// The chip model for a bench entry.
#ifndef BEXIL_SIM_CHIP_FACTORY_H
#define BEXIL_SIM_CHIP_FACTORY_H

#include <cstdint>
#include <memory>

#include "Chip.h"
#include "ChipOptions.h"

namespace sim {

// nullptr for "none"; a thermometer takes its serial number from the box's.
std::unique_ptr<Chip> MakeChip(const ChipOptions& options, uint32_t boxSerial);

}  // namespace sim

#endif
