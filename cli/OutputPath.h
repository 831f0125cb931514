// Whether bexil may write a file at a path, asked before the chip is touched,
// so that a read is not lost to a path that cannot take it.
#ifndef BEXIL_OUTPUT_PATH_H
#define BEXIL_OUTPUT_PATH_H

#include <string>

// Empty when the path can take a new file; else why not: its folder is
// missing or not writable, it names something other than a regular file, an
// existing read-only file (replaced only when `force`), or a link or file of
// another user in a shared folder (see AtomicFile.h).
std::string OutputPathProblem(const std::string& path, bool force);

#endif
