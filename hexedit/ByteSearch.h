// Finding a byte pattern in a memory, and reading what the user types as a
// pattern or as an address.
#ifndef BEXIL_BYTE_SEARCH_H
#define BEXIL_BYTE_SEARCH_H

#include <cstddef>
#include <optional>
#include <vector>

#include <wx/string.h>

// Hexadecimal bytes such as "DE AD BE EF", "deadbeef" or "0xDE, 0xAD": pairs of
// digits, with blanks, commas and "0x" prefixes between them. Nothing for an
// empty text, an odd number of digits or any other character.
std::optional<std::vector<unsigned char>> ParseHexPattern(const wxString& text);

// An address as the address column shows it, hexadecimal ("1f", also "0x1F"
// or "1Fh"), or decimal with "#" in front ("#31"). Nothing for any other
// text, or one too large for the type.
std::optional<unsigned long long> ParseAddress(const wxString& text);

// Where the pattern starts in data[0, size): forward, the first match starting
// at `from` or later, else (wrapping) the first one before it; backward, the
// last match starting before `from`, else (wrapping) the last one of all.
// Nothing when the pattern is empty or not there.
// With an alignment above 1 only matches that start at a multiple of it count.
std::optional<std::size_t> FindBytes(const unsigned char* data, std::size_t size,
                                     const std::vector<unsigned char>& pattern, std::size_t from,
                                     bool forward, std::size_t alignment = 1);

#endif
