// The clipboard text of bytes: hexadecimal (words parted by a blank, lines by
// a line break) or characters (bytes outside the printable range, and a
// backslash that would read as an escape, written as "\xHH").
#ifndef BEXIL_COPY_TEXT_H
#define BEXIL_COPY_TEXT_H

#include <cstddef>

#include <wx/string.h>

struct CopyLayout {
    int bytesPerLine;
    int wordWidth;
};

wxString FormatCopyText(const unsigned char* bytes, std::size_t count, bool hexadecimal, CopyLayout layout);

#endif
