// The 1-Wire thermometers (DQ on P): the family and its rows.
#ifndef BEXIL_ONE_WIRE_THERMOMETER_FAMILY_H
#define BEXIL_ONE_WIRE_THERMOMETER_FAMILY_H

#include <vector>

#include "ChipDescription.h"

namespace OneWireThermometerFamily {
// Every member, by family code.
const std::vector<ChipDescription>& Rows();
}  // namespace OneWireThermometerFamily

#endif
