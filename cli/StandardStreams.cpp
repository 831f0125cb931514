/*
 * Moves whole buffers of bytes through standard input and output for the file name "-", with the
 * system's reason as text on failure.
 */
#include "StandardStreams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

bool IsStandardStream(const std::string& file) {
    return file == "-";
}

bool ReadStandardInput(std::size_t most, std::vector<unsigned char>& bytes, std::string& error) {
    // Sized for the most that may come, then cut to what came: input that ends early is no error.
    bytes.resize(most);
    const std::size_t got = std::fread(bytes.data(), 1, most, stdin);
    if (std::ferror(stdin)) {
        error = std::strerror(errno);
        return false;
    }
    bytes.resize(got);
    return true;
}

bool WriteStandardOutput(const std::vector<unsigned char>& bytes, std::string& error) {
    // The flush brings out errors that buffering would hide, such as a full disk.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}
