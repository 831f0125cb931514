/*
 * Turns answer words into their names through one table, searched from the top, whose last row
 * catches whatever has no row of its own.
 */
#include "AnswerCode.h"

// Name and code come from the same token, so they cannot drift apart.
#define ANSWER_ROW(name) \
    { #name, Answer::name }

const AnswerCodeRow answerCodeTable[] = {
    ANSWER_ROW(OPEN_OK),
    ANSWER_ROW(OPEN_NOTFOUND),
    ANSWER_ROW(OPEN_CANNOTOPEN),
    ANSWER_ROW(OPEN_ALREADYOPEN),
    ANSWER_ROW(OPEN_BADDRIVERVERSION),
    ANSWER_ROW(CLOSE_OK),
    ANSWER_ROW(CLOSE_CANNOTCLOSE),
    ANSWER_ROW(POWERON_OK),
    ANSWER_ROW(POWERON_OCURR),
    ANSWER_ROW(POWERON_WRONG_LEVEL),
    ANSWER_ROW(GETPINS_CODE),
    ANSWER_ROW(OK),
    ANSWER_ROW(NOT_OPENED),
    ANSWER_ROW(WRONG_INPUT),
    ANSWER_ROW(SHIFT_BYTE_OUTIN_CODE),
    ANSWER_ROW(SUPPLY_VOLTAGE_CODE),
    ANSWER_ROW(VPP_OK),
    ANSWER_ROW(VPP_OCURR),
    ANSWER_ROW(VPP_WRONG_LEVEL),
    ANSWER_ROW(GO_BUTTON_NOT_PRESSED),
    ANSWER_ROW(GO_BUTTON_PRESSED),
    ANSWER_ROW(SHIFT_BITS_OUTIN_CODE),
    ANSWER_ROW(_1WIRE),
    ANSWER_ROW(_1WIRE_PRESENT),
    ANSWER_ROW(_1WIRE_NOT_PRESENT),
    ANSWER_ROW(I2C_CODE),
    ANSWER_ROW(I2C_ACK),
    ANSWER_ROW(I2C_NACK),
    ANSWER_ROW(FATAL_OVERCURRENTVDD),
    ANSWER_ROW(FATAL_OVERCURRENTVPP),
    ANSWER_ROW(FATAL_OVERVOLTAGEVDD),
    ANSWER_ROW(FATAL_OTHER),
    ANSWER_ROW(UNKNOWN),
};

// Computed here because the header declares the array without its length.
const std::size_t answerCodeTableSize = sizeof answerCodeTable / sizeof answerCodeTable[0];

// Compares the whole word, class and detail: 0x000B0100 gives _1WIRE_PRESENT, while 0x00050003 has
// no row and gives UNKNOWN. New rows must go above UNKNOWN.
const char* AnswerCodeName(AnswerCode code) {
    std::size_t row = 0;
    // The end row's own code is never compared: it names everything left over.
    while (row + 1 < answerCodeTableSize && answerCodeTable[row].code != code) ++row;
    return answerCodeTable[row].name;
}
