// The memory image as a plain binary file: the file image, no header.
#ifndef BEXIL_BINARY_FILE_H
#define BEXIL_BINARY_FILE_H

#include <vector>

#include <wx/string.h>

// Creates or truncates the file and writes the bytes; false when the file
// cannot be created or a byte cannot be written.
bool WriteBinaryFile(const wxString& path, const std::vector<unsigned char>& bytes);

// Reads up to bytes.size() bytes into the start of bytes and returns how many
// arrived (the rest of bytes is untouched); -1 when the file cannot be opened.
long ReadBinaryFile(const wxString& path, std::vector<unsigned char>& bytes);

#endif
