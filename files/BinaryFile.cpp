#include "BinaryFile.h"

#include <cstdio>

#include <wx/wxcrt.h>

// Plain C streams: the toolkit's file classes close a file a second time
// when the first close reports a write error.
bool WriteBinaryFile(const wxString& path, const std::vector<unsigned char>& bytes) {
    FILE* file = wxFopen(path, "wb");
    if (!file) return false;
    bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fflush(file) == 0 && written;
    return std::fclose(file) == 0 && written;
}

long ReadBinaryFile(const wxString& path, std::vector<unsigned char>& bytes) {
    FILE* file = wxFopen(path, "rb");
    if (!file) return -1;
    const std::size_t count = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return static_cast<long>(count);
}
