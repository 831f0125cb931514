// Chip image files: only a regular file of the chip's exact size is read, and
// it is written whole or not at all (see AtomicFile.h).
#ifndef BEXIL_SIM_IMAGE_FILE_H
#define BEXIL_SIM_IMAGE_FILE_H

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// WRONG_SIZE: a regular file of another size (error holds its size).
enum class ImageRead { OK, MISSING, WRONG_SIZE, FAILED };

// Checks the file without reading it: MISSING when there is none, FAILED
// with the reason when it is not a regular file of `size` bytes.
ImageRead CheckImageFile(const std::string& path, std::size_t size, std::string& error);
// Reads exactly `size` bytes of a regular file of that size into `contents`,
// in place; after a failure `contents` may hold part of the file.
ImageRead ReadImageFile(const std::string& path, std::size_t size, std::vector<uint8_t>& contents,
                        std::string& error);
// The same from a file already open (and locked), from its first byte on.
ImageRead ReadImageFrom(int fd, std::size_t size, std::vector<uint8_t>& contents, std::string& error);
bool WriteImageFileAtomically(const std::string& path, const std::vector<uint8_t>& contents,
                              std::string& error);

}  // namespace sim

#endif
