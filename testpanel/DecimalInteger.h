// Reading the panel's edit fields: decimal 32-bit integers.
#ifndef BEXIL_TESTPANEL_DECIMAL_INTEGER_H
#define BEXIL_TESTPANEL_DECIMAL_INTEGER_H

#include <cstdint>
#include <optional>

#include <wx/string.h>

// The value of a decimal integer with an optional sign, surrounded by nothing
// but blanks, that fits in 32 bits; nothing otherwise.
std::optional<int32_t> ParseDecimalInt32(const wxString& text);

// The conversion error message for a text that is no such integer.
wxString NotAnIntegerMessage(const wxString& text);

#endif
