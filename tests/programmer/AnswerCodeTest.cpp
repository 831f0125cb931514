/*
 * Compares the table of answer codes and the lookup by code with a second copy of the rows kept
 * here. One test walks both tables side by side, so a changed name, code or order shows up;
 * another looks up each listed code; the last feeds codes that have no row. A new answer code
 * therefore has to be entered in both tables, with the row count adjusted.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnswerCode.h"

namespace {
struct NamedCode {
    const char* name;
    AnswerCode code;
};

// Every row of the table, in table order.
const NamedCode kRows[] = {
    {"OPEN_OK", 0x00010000},
    {"OPEN_NOTFOUND", 0x00010001},
    {"OPEN_CANNOTOPEN", 0x00010002},
    {"OPEN_ALREADYOPEN", 0x00010003},
    {"OPEN_BADDRIVERVERSION", 0x00010004},
    {"CLOSE_OK", 0x00020000},
    {"CLOSE_CANNOTCLOSE", 0x00020001},
    {"POWERON_OK", 0x00030000},
    {"POWERON_OCURR", 0x00030001},
    {"POWERON_WRONG_LEVEL", 0x00030002},
    {"GETPINS_CODE", 0x00040000},
    {"OK", 0x00050000},
    {"NOT_OPENED", 0x00050001},
    {"WRONG_INPUT", 0x00050002},
    {"SHIFT_BYTE_OUTIN_CODE", 0x00060000},
    {"SUPPLY_VOLTAGE_CODE", 0x00070000},
    {"VPP_OK", 0x00080000},
    {"VPP_OCURR", 0x00080001},
    {"VPP_WRONG_LEVEL", 0x00080002},
    {"GO_BUTTON_NOT_PRESSED", 0x00090000},
    {"GO_BUTTON_PRESSED", 0x00090001},
    {"SHIFT_BITS_OUTIN_CODE", 0x000A0000},
    {"_1WIRE", 0x000B0000},
    {"_1WIRE_PRESENT", 0x000B0100},
    {"_1WIRE_NOT_PRESENT", 0x000B0200},
    {"I2C_CODE", 0x000C0000},
    {"I2C_ACK", 0x000C0100},
    {"I2C_NACK", 0x000C0200},
    {"FATAL_OVERCURRENTVDD", 0x00000001},
    {"FATAL_OVERCURRENTVPP", 0x00000002},
    {"FATAL_OVERVOLTAGEVDD", 0x00000004},
    {"FATAL_OTHER", 0x00000008},
    {"UNKNOWN", 0xFFFFFFFF},
};
}  // namespace

TEST(AnswerCodeTable, HoldsThe33RowsInOrderEndingWithUnknown) {
    // Asserted before the loop, because the loop runs to the table's own size and a longer table
    // would index past the 33 rows of kRows.
    ASSERT_EQ(answerCodeTableSize, 33u);
    for (std::size_t i = 0; i < answerCodeTableSize; ++i) {
        EXPECT_STREQ(answerCodeTable[i].name, kRows[i].name) << "row " << i;
        EXPECT_EQ(answerCodeTable[i].code, kRows[i].code) << "row " << i;
    }
}

TEST(AnswerCodeName, NamesEveryRowByItsExactCode) {
    for (const NamedCode& row : kRows)
        EXPECT_STREQ(AnswerCodeName(row.code), row.name) << std::hex << row.code;
}

// Part of a match is not enough: 0x0006005A shares its upper half with SHIFT_BYTE_OUTIN_CODE and
// still has no name, and 3 is 1 | 2, not either flag. The fallback text equals the name of
// 0xFFFFFFFF, so a name alone does not tell the two apart.
TEST(AnswerCodeName, WordsWithoutTheirOwnRowAreUnknown) {
    const AnswerCode unnamed[] = {
        0x0006005A,  // a data answer
        3,           // two fatal flags at once
        0x00050003,  // analyser status words have no row
        0x000D0100, 0x000B005A, 0x00000000,
        0x10010000,  // high bits set: only exact matches count
    };
    for (AnswerCode code : unnamed) EXPECT_STREQ(AnswerCodeName(code), "UNKNOWN") << std::hex << code;
}
