// Speed codes of QSetShiftSpeed and QI2CSetSpeed: the clock period each
// code stands for. Documented for users in docs/bench.md.
#ifndef BEXIL_SIM_SPEED_CODES_H
#define BEXIL_SIM_SPEED_CODES_H

#include <array>

#include "Pins.h"

namespace sim {

// Shift clock periods in ns, code 0 (40 MHz) to 15 (100 kHz). Code 2 (20 MHz)
// is the fastest an M25P80 READ allows; code 12 (1 MHz) suits a 93LC46B at
// any supply.
constexpr std::array<Nanoseconds, 16> SHIFT_PERIODS = {25,  40,  50,  80,  100,  160,  200,  250,
                                                       320, 400, 500, 800, 1000, 2000, 5000, 10000};
constexpr int DEFAULT_SHIFT_SPEED = 12;

// I2C clock periods in ns: code 0 100 kHz, 1 400 kHz, 2 1 MHz.
constexpr std::array<Nanoseconds, 3> I2C_PERIODS = {10000, 2500, 1000};
constexpr int DEFAULT_I2C_SPEED = 0;

}  // namespace sim

#endif
