#include "BinaryFile.h"

#include <algorithm>
#include <cstdint>

#include "AtomicFile.h"
#include "RegularFile.h"

bool WriteBinaryFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error) {
    return WriteFileAtomically(path, bytes, error);
}

long long ReadBinaryFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
    RegularFile file(path);
    if (!file.Good()) {
        error = file.Error();
        return -1;
    }
    std::size_t got = 0;
    while (got < bytes.size()) {
        const long n = file.Read(bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            error = file.Error();
            return -1;
        }
        if (n == 0) return static_cast<long long>(got);  // shorter than it said
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(std::max<uint64_t>(file.Size(), got));
}
