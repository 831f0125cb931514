// A regular text file taken one line at a time (LF, CR LF or CR), never
// holding more than one line of it, whatever the file's size.
#ifndef BEXIL_FILE_LINES_H
#define BEXIL_FILE_LINES_H

#include <cstddef>
#include <functional>
#include <string>

// Gives every line, without its line end and without a UTF-8 byte-order mark
// at the start of the file, to `line`, which returns whether to go on. Of a
// line longer than `kept` characters only its first `kept` are given (a hole
// of a sparse file counts as such a line, and is passed over without being
// read). False with the reason in error when the file cannot be read.
bool ReadFileLines(const std::string& path, std::size_t kept,
                   const std::function<bool(const char* text, std::size_t length)>& line, std::string& error);

#endif
