// Text as the programs write and compare it: printf formats into a string,
// numbers in the C locale's form whatever the user's locale, names in any case.
#ifndef BEXIL_TEXT_H
#define BEXIL_TEXT_H

#include <string>

#if defined(__GNUC__)
#define BEXIL_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define BEXIL_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

// What snprintf would write for the format and arguments.
std::string StringFormat(const char* format, ...) BEXIL_PRINTF_FORMAT(1, 2);

// The number as "%g" writes it in the C locale: "3.3", "5", "1e+06".
std::string CDoubleText(double value);

// Whether the two are the same but for the case of ASCII letters ("24lc02", "24LC02").
bool SameIgnoringCase(const std::string& a, const std::string& b);

#endif
