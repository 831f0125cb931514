// Small pieces shared by the device actions: bit order of the shift commands,
// the supply setting turned into the library's millivolts, and which answers
// carry data.
#ifndef BEXIL_OPERATION_HELPERS_H
#define BEXIL_OPERATION_HELPERS_H

#include <cstdint>

#include "AnswerCode.h"
#include "BitOrder.h"

// The current limit every action passes to QPoweronVdd, in microamperes.
constexpr int32_t supplyCurrentLimit = 20000;
// The supply of the devices that have no voltage setting.
constexpr int32_t defaultSupplyMillivolts = 3300;

// Volts times 1000, truncated towards zero. Any number the user can type is
// defined: beyond the 32-bit range it saturates, NaN gives the lowest value,
// and the library then answers that the level is wrong.
int32_t VoltsToMillivolts(double volts);

// Whether an answer is a data byte of its bus: a byte read on I2C, a byte
// shifted in, a byte read on 1-Wire. Status words (an acknowledge, a presence
// pulse), fatal flags and the word of an empty queue are not.
// (Inline: a bulk read checks a megabyte of answers.)
constexpr bool IsDataOf(AnswerCode busClass, uint32_t answer) {
    return (answer & ~uint32_t{0xFF}) == busClass;
}
inline bool IsI2CDataAnswer(uint32_t answer) {
    return IsDataOf(Answer::I2C_CODE, answer);
}
inline bool IsShiftInAnswer(uint32_t answer) {
    return IsDataOf(Answer::SHIFT_BYTE_OUTIN_CODE, answer);
}
inline bool IsOneWireDataAnswer(uint32_t answer) {
    return IsDataOf(Answer::_1WIRE, answer);
}

#endif
