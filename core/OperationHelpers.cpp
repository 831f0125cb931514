/*
 * Turns a voltage setting into whole millivolts, with NaN and both limits handled before the
 * integer cast, because casting a double outside the target's range is undefined behaviour.
 */
#include "OperationHelpers.h"

#include <cmath>
#include <limits>

#include "AnswerCode.h"

int32_t VoltsToMillivolts(double volts) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    if (std::isnan(volts)) return std::numeric_limits<int32_t>::min();
    const double millivolts = std::trunc(volts * 1000.0);
    if (millivolts <= lowest) return std::numeric_limits<int32_t>::min();
    if (millivolts >= highest) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(millivolts);
}
