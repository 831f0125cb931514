/*
 * Parses a trimmed decimal text by hand, digit by digit, so that stray characters and values out
 * of range are refused rather than cut short or wrapped.
 */
#include "DecimalInteger.h"

#include <limits>

std::optional<int32_t> ParseDecimalInt32(const wxString& text) {
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    if (trimmed.empty()) return std::nullopt;

    size_t position = 0;
    const bool negative = trimmed[0] == '-';
    if (negative || trimmed[0] == '+') ++position;
    // A sign with no digit after it is no number.
    if (position == trimmed.length()) return std::nullopt;

    // Accumulate the magnitude in 64 bits; stop as soon as it leaves the range.
    const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                   : std::numeric_limits<int32_t>::max();
    int64_t magnitude = 0;
    for (; position < trimmed.length(); ++position) {
        const wxUniChar character = trimmed[position];
        if (character < '0' || character > '9') return std::nullopt;
        magnitude = magnitude * 10 + (static_cast<int>(character.GetValue()) - '0');
        // Checking after each digit keeps the magnitude far from 64-bit overflow, however long the
        // text. 2147483648 is refused without a sign but accepted after a minus.
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

wxString NotAnIntegerMessage(const wxString& text) {
    return wxString::Format("'%s' is not a valid integer value.", text);
}
