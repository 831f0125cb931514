// Answer words of the driver library: class in bits 16 to 19, detail in bits
// 0 to 15; class 0 carries the fatal flags 1, 2, 4 and 8.
#ifndef BEXIL_ANSWER_CODE_H
#define BEXIL_ANSWER_CODE_H

#include <cstddef>
#include <cstdint>

using AnswerCode = uint32_t;

namespace Answer {
constexpr AnswerCode OPEN_OK = 0x00010000;
constexpr AnswerCode OPEN_NOTFOUND = 0x00010001;
constexpr AnswerCode OPEN_CANNOTOPEN = 0x00010002;
constexpr AnswerCode OPEN_ALREADYOPEN = 0x00010003;
constexpr AnswerCode OPEN_BADDRIVERVERSION = 0x00010004;
constexpr AnswerCode CLOSE_OK = 0x00020000;
constexpr AnswerCode CLOSE_CANNOTCLOSE = 0x00020001;
constexpr AnswerCode POWERON_OK = 0x00030000;
constexpr AnswerCode POWERON_OCURR = 0x00030001;
constexpr AnswerCode POWERON_WRONG_LEVEL = 0x00030002;
constexpr AnswerCode GETPINS_CODE = 0x00040000;
constexpr AnswerCode OK = 0x00050000;
constexpr AnswerCode NOT_OPENED = 0x00050001;
constexpr AnswerCode WRONG_INPUT = 0x00050002;
constexpr AnswerCode SHIFT_BYTE_OUTIN_CODE = 0x00060000;
constexpr AnswerCode SUPPLY_VOLTAGE_CODE = 0x00070000;
constexpr AnswerCode VPP_OK = 0x00080000;
constexpr AnswerCode VPP_OCURR = 0x00080001;
constexpr AnswerCode VPP_WRONG_LEVEL = 0x00080002;
constexpr AnswerCode GO_BUTTON_NOT_PRESSED = 0x00090000;
constexpr AnswerCode GO_BUTTON_PRESSED = 0x00090001;
constexpr AnswerCode SHIFT_BITS_OUTIN_CODE = 0x000A0000;
constexpr AnswerCode _1WIRE = 0x000B0000;
constexpr AnswerCode _1WIRE_PRESENT = 0x000B0100;
constexpr AnswerCode _1WIRE_NOT_PRESENT = 0x000B0200;
constexpr AnswerCode I2C_CODE = 0x000C0000;
constexpr AnswerCode I2C_ACK = 0x000C0100;
constexpr AnswerCode I2C_NACK = 0x000C0200;
constexpr AnswerCode FATAL_OVERCURRENTVDD = 0x00000001;
constexpr AnswerCode FATAL_OVERCURRENTVPP = 0x00000002;
constexpr AnswerCode FATAL_OVERVOLTAGEVDD = 0x00000004;
constexpr AnswerCode FATAL_OTHER = 0x00000008;
constexpr AnswerCode UNKNOWN = 0xFFFFFFFF;

// Not in the named table: the analyser's status words and its event class.
constexpr AnswerCode ANALYZER_NOT_RUNNING = 0x00050003;
constexpr AnswerCode ANALYZER_RUNNING = 0x00050004;
constexpr AnswerCode ANALYZER_CODE = 0x000D0000;
constexpr AnswerCode ANALYZER_ACK = 0x000D0100;
constexpr AnswerCode ANALYZER_NACK = 0x000D0200;
constexpr AnswerCode ANALYZER_START = 0x000D0400;
constexpr AnswerCode ANALYZER_STOP = 0x000D0800;

constexpr AnswerCode CLASS_MASK = 0x000F0000;
}  // namespace Answer

struct AnswerCodeRow {
    const char* name;
    AnswerCode code;
};

// The 33 named codes; the last row, UNKNOWN, ends the table.
extern const AnswerCodeRow answerCodeTable[];
extern const std::size_t answerCodeTableSize;

// The table name of an answer word; UNKNOWN for every word without its own row.
const char* AnswerCodeName(AnswerCode code);

#endif
