/*
 * Builds a log line from the local time of day, formatted wide and turned into UTF-8, a space and
 * the caller's text, which is passed on unconverted.
 */
#include "LogSink.h"

#include <cstdint>
#include <ctime>
#include <cwchar>

namespace {
// Wide characters (UTF-32, or UTF-16 where wchar_t has 16 bits) as UTF-8.
std::string Utf8(const wchar_t* text, std::size_t length) {
    std::string utf8;
    for (std::size_t i = 0; i < length; ++i) {
        uint32_t c = static_cast<uint32_t>(text[i]);
        // An unpaired surrogate is not joined and falls through to the three-byte form.
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < length) {
            const uint32_t low = static_cast<uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the extra step of i keeps
                // the low half from being encoded again.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            // 0xE9 becomes C3 A9.
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}
}  // namespace

std::string TimeStamped(const std::string& text) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // Wide, so that a locale's time of day reaches the line as the locale
    // writes it whatever its character set.
    wchar_t clock[128];
    // The size counts wide characters, not bytes. If the time does not fit, the length is 0 and
    // the buffer is not read, so the line starts with the space.
    const std::size_t length = std::wcsftime(clock, sizeof clock / sizeof clock[0], L"%X", &local);
    return Utf8(clock, length) + " " + text;
}
