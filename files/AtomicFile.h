// A file written whole or not at all: the bytes go to a temporary file beside
// it, which then takes the name in one rename. A failure leaves whatever was
// under the name as it was, and no temporary file behind.
#ifndef BEXIL_ATOMIC_FILE_H
#define BEXIL_ATOMIC_FILE_H

#include <string>
#include <vector>

// False on a failure, with the reason ("Permission denied") in error. A new
// file gets the usual permissions (0666 less the umask), a replaced one
// keeps its own; a symbolic link keeps pointing at the file it named.
bool WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         std::string& error);

#endif
