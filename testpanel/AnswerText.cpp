/*
 * Turns one 32-bit answer word into the text shown to the user. AnswerText picks a branch by the
 * word's class bits: data classes are formatted from their low bits, while words with a fixed
 * meaning are looked up whole in a table. A word that matches neither gives an empty string.
 * Nothing is stored between calls, so the result depends on the word alone.
 */
#include "AnswerText.h"

#include "AnswerCode.h"

namespace {

// One table row; the code is compared with the whole word, not just its class.
struct FixedText {
    AnswerCode code;
    const char* text;
};

// Words that have a text of their own. CLOSE_CANNOTCLOSE and UNKNOWN have none.
constexpr FixedText fixedTexts[] = {
    {Answer::OPEN_OK, "Open: OK"},
    {Answer::OPEN_NOTFOUND, "Open: Programmer not found"},
    {Answer::OPEN_CANNOTOPEN, "Open: Cannot open programmer"},
    {Answer::OPEN_ALREADYOPEN, "Open: Programmer is already open."},
    {Answer::OPEN_BADDRIVERVERSION, "Open: BEXIL requires at least version 2.08.14 of the USB driver."},
    {Answer::CLOSE_OK, "Close: OK"},
    {Answer::POWERON_OK, "VDD ON: OK"},
    {Answer::POWERON_OCURR, "VDD ON: Overcurrent"},
    {Answer::POWERON_WRONG_LEVEL, "VDD ON: Wrong VDD level selected"},
    {Answer::OK, "OK"},
    {Answer::NOT_OPENED, "Programmer not opened"},
    {Answer::WRONG_INPUT, "Wrong input data"},
    {Answer::VPP_OK, "VPP ON: OK"},
    {Answer::VPP_OCURR, "VPP ON: Overcurrent"},
    {Answer::VPP_WRONG_LEVEL, "VPP ON: Wrong level"},
    {Answer::GO_BUTTON_NOT_PRESSED, "GO Button: Not pressed"},
    {Answer::GO_BUTTON_PRESSED, "GO Button: Pressed"},
    {Answer::_1WIRE_PRESENT, "1-Wire: Present"},
    {Answer::_1WIRE_NOT_PRESENT, "1-Wire: Not present"},
    {Answer::I2C_ACK, "I2C: ACK"},
    {Answer::I2C_NACK, "I2C: Not ACK"},
    {Answer::FATAL_OVERCURRENTVDD, "Overcurrent on VDD"},
    {Answer::FATAL_OVERCURRENTVPP, "Overcurrent on VPP"},
    {Answer::FATAL_OVERVOLTAGEVDD, "Overvoltage on VDD"},
    {Answer::FATAL_OTHER, "Other error"},
    {Answer::ANALYZER_NOT_RUNNING, "Analyzer not running"},
    {Answer::ANALYZER_RUNNING, "Error, analyzer running"},
};

// The first matching row wins, so a code listed twice would show only its earlier text.
wxString FixedTextOf(uint32_t word) {
    for (const FixedText& row : fixedTexts) {
        if (row.code == word) return row.text;
    }
    return wxString();
}

// Tested apart from the table so that a fatal flag cannot be taken for a data word whose class
// bits it happens to share.
bool IsFatalFlag(uint32_t word) {
    return word == Answer::FATAL_OVERCURRENTVDD || word == Answer::FATAL_OVERCURRENTVPP ||
           word == Answer::FATAL_OVERVOLTAGEVDD || word == Answer::FATAL_OTHER;
}

// Bit n holds the level of the nth letter: a low byte of 0x05 gives "Pins: D=1, C=0, I=1, L=0" and
// zeros for the other four. Higher bits are ignored.
wxString PinsText(uint32_t word) {
    static const char pinNames[] = "DCILPRST";
    wxString text = "Pins: ";
    for (int pin = 0; pin < 8; ++pin) {
        if (pin > 0) text += ", ";
        text += wxString::Format("%c=%u", pinNames[pin], (word >> pin) & 1u);
    }
    return text;
}

// The bus events are matched as whole words first; what remains is taken as a data byte and
// printed from the low eight bits.
wxString AnalyserText(uint32_t word) {
    switch (word) {
        case Answer::ANALYZER_ACK:
            return "ANALYZER I2C: ACK";
        case Answer::ANALYZER_NACK:
            return "ANALYZER I2C: NACK";
        case Answer::ANALYZER_START:
            return "ANALYZER I2C: START";
        case Answer::ANALYZER_STOP:
            return "ANALYZER I2C: STOP";
        default:
            return wxString::Format("ANALYZER I2C: 0x%02X", word & 0xFFu);
    }
}

}  // namespace

wxString AnswerText(uint32_t word) {
    const uint32_t answerClass = word & Answer::CLASS_MASK;
    const uint32_t lowByte = word & 0xFFu;
    // The order matters: the fatal flags first, then the data classes, and the
    // fixed texts last (0x000B0100 is a fixed text although its class is 1-Wire).
    if (IsFatalFlag(word)) return FixedTextOf(word);
    // The low byte counts tenths of a volt: 33 gives "VDD: 3.3 V", and 255 would give 25.5 V.
    if (answerClass == Answer::SUPPLY_VOLTAGE_CODE)
        return wxString::Format("VDD: %u.%u V", lowByte / 10, lowByte % 10);
    if (answerClass == Answer::GETPINS_CODE) return PinsText(word);
    if (answerClass == Answer::SHIFT_BYTE_OUTIN_CODE)
        return wxString::Format("ShiftByte in: 0x%02X", lowByte);
    // This mask keeps bits 8 to 19, so 0x000B0100 keeps its bit 8 and is not read as a data byte
    // with value zero.
    if ((word & 0xFFF00u) == Answer::_1WIRE) return wxString::Format("1-Wire: 0x%02X", lowByte);
    if ((word & 0xFFF00u) == Answer::I2C_CODE) return wxString::Format("I2C: 0x%02X", lowByte);
    // Two digits are only the minimum width: 0x5 prints as 05, but a full 16-bit value such as
    // 0x1234 prints all four digits.
    if (answerClass == Answer::SHIFT_BITS_OUTIN_CODE)
        return wxString::Format("SHIFT BITS: 0x%02X", word & 0xFFFFu);
    if (answerClass == Answer::ANALYZER_CODE) return AnalyserText(word);
    return FixedTextOf(word);
}
