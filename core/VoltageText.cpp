#include "VoltageText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>

#ifndef _WIN32
#include <locale.h>
#endif

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void TrimEnd(std::string& text) {
    while (!text.empty() && IsSpace(text.back())) text.pop_back();
}

// The whole text as a number in the C locale's form, whatever the locale the
// program runs in; false when it is none or out of a double's range.
bool ParseCDouble(const std::string& text, double& value) {
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
#ifdef _WIN32
    static const _locale_t cLocale = _create_locale(LC_NUMERIC, "C");
    const double parsed = _strtod_l(start, &end, cLocale);
#else
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    const locale_t previous = uselocale(cLocale);
    const double parsed = std::strtod(start, &end);
    uselocale(previous);
#endif
    if (end == start || errno == ERANGE || *end != '\0') return false;
    value = parsed;
    return true;
}
}  // namespace

bool ParseVolts(const std::string& text, double& volts) {
    std::string number = text;
    TrimEnd(number);
    std::size_t first = 0;
    while (first < number.size() && IsSpace(number[first])) ++first;
    number.erase(0, first);
    if (!number.empty() && (number.back() == 'V' || number.back() == 'v')) {
        number.pop_back();
        TrimEnd(number);
    }
    // One comma and no point is a decimal comma.
    const std::size_t comma = number.find(',');
    if (comma != std::string::npos && number.find(',', comma + 1) == std::string::npos &&
        number.find('.') == std::string::npos)
        number[comma] = '.';
    double value = 0;
    if (number.empty() || !ParseCDouble(number, value) || !std::isfinite(value)) return false;
    volts = value;
    return true;
}
