// The memory image as a plain binary file: the file image, no header.
#ifndef BEXIL_BINARY_FILE_H
#define BEXIL_BINARY_FILE_H

#include <string>
#include <vector>

// Writes the bytes whole or not at all (see AtomicFile.h); false with the
// reason in error.
bool WriteBinaryFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);

// Reads the start of a regular file into bytes, never more than bytes.size()
// bytes, and returns the file's length (the rest of bytes is untouched when
// it is shorter); -1 with the reason in error when it cannot be read.
long long ReadBinaryFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error);

#endif
