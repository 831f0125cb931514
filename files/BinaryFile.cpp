/*
 * Moves a memory image between a byte vector and a file, converting the wxString path once for
 * either direction. Writing is left to WriteFileAtomically, reading to RegularFile.
 */
#include "BinaryFile.h"

#include <algorithm>
#include <cstdint>

#include "AtomicFile.h"
#include "RegularFile.h"

std::string FileSystemPath(const wxString& path) {
    return std::string(path.fn_str());
}

bool WriteBinaryFile(const wxString& path, const std::vector<unsigned char>& bytes, std::string& error) {
    return WriteFileAtomically(FileSystemPath(path), bytes, error);
}

long long ReadBinaryFile(const wxString& path, std::vector<unsigned char>& bytes, std::string& error) {
    RegularFile file(FileSystemPath(path));
    if (!file.Good()) {
        error = file.Error();
        return -1;
    }
    std::size_t got = 0;
    // A read may return less than asked, so this repeats until the buffer is full or the file
    // ends.
    while (got < bytes.size()) {
        const long n = file.Read(bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            error = file.Error();
            return -1;
        }
        if (n == 0) return static_cast<long long>(got);  // shorter than it said
        got += static_cast<std::size_t>(n);
    }
    // With room for 256 bytes and a file of 300, this returns 300, which tells the caller the file
    // did not fit.
    return static_cast<long long>(std::max<uint64_t>(file.Size(), got));
}
