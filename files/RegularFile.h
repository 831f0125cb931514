// Opening a file for reading that never blocks and never reads a device: a
// FIFO, a terminal or /dev/zero is refused before a byte is read.
#ifndef BEXIL_REGULAR_FILE_H
#define BEXIL_REGULAR_FILE_H

#include <cstdint>
#include <string>

class RegularFile {
  public:
    // Opens path when it names a regular file (through symbolic links);
    // otherwise Good() is false and Error() says why ("Not a regular file").
    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool Good() const { return fd >= 0; }
    const std::string& Error() const { return error; }
    // The size when opened.
    uint64_t Size() const { return size; }
    // Up to count bytes; 0 at the end, -1 on a read error (Error() says which).
    long Read(void* buffer, std::size_t count);
    // When the next bytes are a hole of a sparse file (never written, read as
    // zeros) of more than `shortest` bytes, moves past it and returns its
    // length; otherwise 0, and nothing moves.
    uint64_t SkipHole(uint64_t shortest);

  private:
    int fd = -1;
    uint64_t size = 0;
    std::string error;
};

#endif
