/*
 * Turns the characters of typed text into byte values, either digit by digit or as text with
 * escapes. The digit test and the digit value are separate functions, and the converters call the
 * test before they ask for the value.
 */
#include "ByteText.h"

bool IsHexDigit(wxUniChar c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Needs a character that passed IsHexDigit: whatever is not 0-9 or a-f is reckoned from 'A'
// without a check.
int HexValue(wxUniChar c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c.GetValue() - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c.GetValue() - 'a' + 10);
    return static_cast<int>(c.GetValue() - 'A' + 10);
}

// Gives one value from 0 to 15 per digit and does not join pairs: "1F" becomes 1, 15.
std::vector<unsigned char> HexDigits(const wxString& text) {
    std::vector<unsigned char> digits;
    digits.reserve(text.length());
    for (const wchar_t* c = text.wc_str(); *c; ++c)
        if (IsHexDigit(*c)) digits.push_back(static_cast<unsigned char>(HexValue(*c)));
    return digits;
}

namespace {
unsigned char CharacterByte(wxUniChar c) {
    // ASCII keeps its value without passing through the code page.
    if (c.GetValue() <= 0x7F) return static_cast<unsigned char>(c.GetValue());
    if (c.GetValue() > 0xFF) return 0xFF;
    // The byte of the character in the system's single-byte code page, "?" where it has none.
    char byte = '?';
    if (!c.GetAsChar(&byte)) byte = '?';
    return static_cast<unsigned char>(byte);
}
}  // namespace

std::vector<unsigned char> CharacterBytes(const wxString& text) {
    const wchar_t* const chars = text.wc_str();
    const std::size_t size = text.length();
    std::vector<unsigned char> bytes;
    bytes.reserve(size);
    for (std::size_t i = 0; i < size;) {
        // An incomplete escape is taken literally: "\x41" gives the single byte 65 (4 * 16 + 1),
        // but "\x4" gives three bytes. The length test comes before the look ahead.
        if (chars[i] == '\\' && i + 3 < size && chars[i + 1] == 'x' && IsHexDigit(chars[i + 2]) &&
            IsHexDigit(chars[i + 3])) {
            bytes.push_back(static_cast<unsigned char>(HexValue(chars[i + 2]) * 16 + HexValue(chars[i + 3])));
            i += 4;
        } else {
            bytes.push_back(CharacterByte(chars[i]));
            ++i;
        }
    }
    return bytes;
}
