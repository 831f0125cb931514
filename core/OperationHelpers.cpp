#include "OperationHelpers.h"

#include <cmath>
#include <limits>

#include "AnswerCode.h"

namespace {
// A data answer is its bus's class word with the byte in the low 8 bits.
bool IsDataOf(AnswerCode busClass, uint32_t answer) {
    return (answer & ~uint32_t{0xFF}) == busClass;
}
}  // namespace

int32_t VoltsToMillivolts(double volts) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    if (std::isnan(volts)) return std::numeric_limits<int32_t>::min();
    const double millivolts = std::trunc(volts * 1000.0);
    if (millivolts <= lowest) return std::numeric_limits<int32_t>::min();
    if (millivolts >= highest) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(millivolts);
}

bool IsI2CDataAnswer(uint32_t answer) {
    return IsDataOf(Answer::I2C_CODE, answer);
}

bool IsShiftInAnswer(uint32_t answer) {
    return IsDataOf(Answer::SHIFT_BYTE_OUTIN_CODE, answer);
}

bool IsOneWireDataAnswer(uint32_t answer) {
    return IsDataOf(Answer::_1WIRE, answer);
}
