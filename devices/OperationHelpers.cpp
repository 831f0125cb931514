/*
 * Stateless conversions: the bit order of a byte, and volts to whole millivolts held within
 * int32_t.
 */
#include "OperationHelpers.h"

#include <cmath>
#include <limits>

uint8_t ReverseBits(uint8_t value) {
    uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit) {
        // Bit 0 lands in bit 7, so 0x06 becomes 0x60.
        if (value & (1u << bit)) reversed = static_cast<uint8_t>(reversed | (0x80u >> bit));
    }
    return reversed;
}

int32_t VoltsToMillivolts(double volts) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // NaN would pass both range tests below, and its cast is undefined.
    if (std::isnan(volts)) return std::numeric_limits<int32_t>::min();
    const double millivolts = std::trunc(volts * 1000.0);
    if (millivolts <= lowest) return std::numeric_limits<int32_t>::min();
    if (millivolts >= highest) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(millivolts);
}
