// Chip image files: read whole, written atomically (temporary file in the
// same folder, then rename), so a crash never leaves half a file.
#ifndef BEXIL_SIM_IMAGE_FILE_H
#define BEXIL_SIM_IMAGE_FILE_H

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

enum class ImageRead { OK, MISSING, FAILED };

ImageRead ReadImageFile(const std::string& path, std::vector<uint8_t>& contents, std::string& error);
bool WriteImageFileAtomically(const std::string& path, const std::vector<uint8_t>& contents,
                              std::string& error);

}  // namespace sim

#endif
