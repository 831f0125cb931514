// Bytes from the texts a user types or pastes into the hex editor.
#ifndef BEXIL_BYTE_TEXT_H
#define BEXIL_BYTE_TEXT_H

#include <vector>

#include <wx/string.h>

bool IsHexDigit(wxUniChar c);
int HexValue(wxUniChar c);
// The values of the hexadecimal digits of a text; every other character is skipped.
std::vector<unsigned char> HexDigits(const wxString& text);
// Characters as bytes in the system's single-byte code page ("?" where it has
// none); "\x" with two hexadecimal digits stands for the byte of those digits.
std::vector<unsigned char> CharacterBytes(const wxString& text);

#endif
