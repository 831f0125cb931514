// A 1-Wire thermometer alone on the box's 1-Wire bus (DQ = P): Convert T with
// a strong pull-up, then Read ROM, whose family code must be the row's, and
// the temperature from the scratchpad in the row's format.
#ifndef BEXIL_ONE_WIRE_THERMOMETER_SEQUENCE_H
#define BEXIL_ONE_WIRE_THERMOMETER_SEQUENCE_H

#include <cstdint>

#include "ChipSequence.h"

class OneWireThermometerSequence : public ChipSequence {
  public:
    std::optional<double> MeasureOpened(ProgrammerSession& session, DeviceModel& device) const override;

    // The scratchpad's temperature word in sixteenths of a degree, in degrees C.
    static float TemperatureFromRaw(uint8_t high, uint8_t low);
    // A temperature word in half degrees made finer by the counter bytes:
    // the whole degrees, less 0.25, plus the fraction of a degree the counter
    // did not count down. Without a count per degree, the half degrees alone.
    static float TemperatureFromCount(uint8_t high, uint8_t low, uint8_t countRemain, uint8_t countPerDegree);
};

#endif
