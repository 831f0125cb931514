// "-" as a file on bexil's command line: a read's bytes to standard output,
// a write's and a verify's from standard input, always binary.
#ifndef BEXIL_STANDARD_STREAMS_H
#define BEXIL_STANDARD_STREAMS_H

#include <cstddef>
#include <string>
#include <vector>

bool IsStandardStream(const std::string& file);

// Up to `most` bytes of standard input; false, and `error` says why, when it
// cannot be read.
bool ReadStandardInput(std::size_t most, std::vector<unsigned char>& bytes, std::string& error);

bool WriteStandardOutput(const std::vector<unsigned char>& bytes, std::string& error);

#endif
