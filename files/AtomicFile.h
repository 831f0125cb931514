// A file written whole or not at all: the bytes go to a temporary file beside
// it, which then takes the name in one rename. A failure leaves whatever was
// under the name as it was, and no temporary file behind.
#ifndef BEXIL_ATOMIC_FILE_H
#define BEXIL_ATOMIC_FILE_H

#include <cstddef>
#include <string>
#include <vector>

// False on a failure, with the reason ("No space left on device") in error.
// A new file gets the usual permissions (0666 less the umask), a replaced one
// keeps its own and its owner; a symbolic link keeps pointing at the file it
// named, which is the one replaced. Only a regular file is ever replaced.
// Temporary files that a killed program left beside the same file are removed
// first.
bool WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         std::string& error);
bool WriteFileAtomically(const std::string& path, const unsigned char* bytes, std::size_t size,
                         std::string& error);

// The name a temporary file of this process for target gets before its
// unique six characters; temporaries are "." + file name + ".part-PID-XXXXXX".
std::string TemporaryPrefix(const std::string& fileName);

#endif
