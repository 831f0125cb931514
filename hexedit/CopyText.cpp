#include "CopyText.h"

#include "ByteText.h"

namespace {
// Whether the bytes from `first` read as "x" and two hexadecimal digits, so that a
// backslash in front of them would paste back as one escaped byte.
bool StartsEscape(const unsigned char* bytes, std::size_t first, std::size_t count) {
    if (first + 3 > count) return false;
    // As code points: a byte above 0x7F must not pass through the locale's character conversion.
    const auto at = [&](std::size_t p) { return wxUniChar(static_cast<int>(bytes[p])); };
    return at(first) == 'x' && IsHexDigit(at(first + 1)) && IsHexDigit(at(first + 2));
}
}  // namespace

wxString FormatCopyText(const unsigned char* bytes, std::size_t count, bool hexadecimal, CopyLayout layout) {
    static const char digits[] = "0123456789ABCDEF";
    if (count == 0) return wxString();
    const auto escaped = [&](std::size_t p) {
        const unsigned char byte = bytes[p];
        return byte < 0x20 || byte > 0x7E || (byte == '\\' && StartsEscape(bytes, p + 1, count));
    };
    std::size_t length = hexadecimal ? 3 * count - 1 : count;
    if (!hexadecimal)
        for (std::size_t p = 0; p < count; ++p) length += escaped(p) ? 3 : 0;

    // Written in place: the text of a whole memory is megabytes long.
    wxString text;
    {
        wxStringBufferLength place(text, length);
        wxChar* out = place;
        int lineLeft = layout.bytesPerLine, wordLeft = layout.wordWidth;
        for (std::size_t p = 0; p < count; ++p) {
            const unsigned char byte = bytes[p];
            if (!hexadecimal) {
                if (escaped(p)) {
                    *out++ = '\\';
                    *out++ = 'x';
                    *out++ = digits[byte >> 4];
                    *out++ = digits[byte & 0x0F];
                } else {
                    *out++ = byte;
                }
                continue;
            }
            *out++ = digits[byte >> 4];
            *out++ = digits[byte & 0x0F];
            if (p + 1 == count) break;
            // Counted down rather than divided: this runs once per byte.
            if (--lineLeft == 0) {
                *out++ = '\n';
                lineLeft = layout.bytesPerLine;
                wordLeft = layout.wordWidth;
            } else if (--wordLeft == 0) {
                *out++ = ' ';
                wordLeft = layout.wordWidth;
            }
        }
        place.SetLength(static_cast<std::size_t>(out - static_cast<wxChar*>(place)));
    }
    return text;
}
