#include "BinaryFile.h"

#include <wx/log.h>
#include <wx/wfstream.h>

bool WriteBinaryFile(const wxString& path, const std::vector<unsigned char>& bytes) {
    // The toolkit's own error messages would come on top of the caller's box.
    wxLogNull quiet;
    wxFFileOutputStream stream(path, "wb");
    if (!stream.IsOk()) return false;
    if (!bytes.empty()) stream.WriteAll(bytes.data(), bytes.size());
    const bool written = stream.IsOk();
    return stream.Close() && written;
}

long ReadBinaryFile(const wxString& path, std::vector<unsigned char>& bytes) {
    wxLogNull quiet;
    wxFFileInputStream stream(path, "rb");
    if (!stream.IsOk()) return -1;
    if (bytes.empty()) return 0;
    stream.ReadAll(bytes.data(), bytes.size());
    return static_cast<long>(stream.LastRead());
}
