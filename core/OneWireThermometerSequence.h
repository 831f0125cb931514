// The DS18B20 on the box's 1-Wire bus (DQ = P): Convert T with a strong
// pull-up, then the first two bytes of the scratchpad.
#ifndef BEXIL_ONE_WIRE_THERMOMETER_SEQUENCE_H
#define BEXIL_ONE_WIRE_THERMOMETER_SEQUENCE_H

#include <cstdint>

#include "ChipSequence.h"

class OneWireThermometerSequence : public ChipSequence {
  public:
    std::optional<double> MeasureOpened(ProgrammerSession& session, DeviceModel& device) const override;

    // The scratchpad's temperature word in degrees C.
    static float TemperatureFromRaw(uint8_t high, uint8_t low);
};

#endif
