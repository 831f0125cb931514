/*
 * Loads and checks chip images that must have exactly the expected size, and hands writing on to
 * WriteFileAtomically. CheckImageFile and ReadImageFile share Open for the checks on a path, while
 * ReadImageFrom works on a descriptor that the caller has opened and still owns. With WRONG_SIZE,
 * error holds the byte count found as decimal text, not a message.
 */
#include "ImageFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "AtomicFile.h"
#include "RegularFile.h"

namespace sim {

namespace {
// Opens the file when it is usable; the caller reads from it.
ImageRead Open(RegularFile& file, std::size_t size, std::string& error) {
    if (!file.Good()) {
        // A missing file is told apart from other failures and leaves error untouched.
        if (file.Error() == std::strerror(ENOENT)) return ImageRead::MISSING;
        error = file.Error();
        return ImageRead::FAILED;
    }
    if (file.Size() != size) {
        error = std::to_string(file.Size());
        return ImageRead::WRONG_SIZE;
    }
    return ImageRead::OK;
}
}  // namespace

ImageRead CheckImageFile(const std::string& path, std::size_t size, std::string& error) {
    RegularFile file(path);
    return Open(file, size, error);
}

ImageRead ReadImageFile(const std::string& path, std::size_t size, std::vector<uint8_t>& contents,
                        std::string& error) {
    RegularFile file(path);
    const ImageRead opened = Open(file, size, error);
    if (opened != ImageRead::OK) return opened;
    contents.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const long n = file.Read(contents.data() + got, size - got);
        // Zero is the end of the file before size bytes came, a negative value a read error.
        if (n <= 0) {
            if (n < 0) {
                error = file.Error();
                return ImageRead::FAILED;
            }
            error = std::to_string(got);  // it shrank while read
            return ImageRead::WRONG_SIZE;
        }
        got += static_cast<std::size_t>(n);
    }
    return ImageRead::OK;
}

ImageRead ReadImageFrom(int fd, std::size_t size, std::vector<uint8_t>& contents, std::string& error) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error = std::strerror(errno);
        return ImageRead::FAILED;
    }
    if (static_cast<uint64_t>(status.st_size) != size) {
        error = std::to_string(status.st_size);
        return ImageRead::WRONG_SIZE;
    }
    contents.resize(size);
    std::size_t got = 0;
    while (got < size) {
        // pread takes its own offset, so the descriptor's file position neither matters nor moves.
        const ssize_t n = ::pread(fd, contents.data() + got, size - got, static_cast<off_t>(got));
        // A signal interrupted the read before any data came; the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            return ImageRead::FAILED;
        }
        if (n == 0) {
            error = std::to_string(got);  // it shrank while read
            return ImageRead::WRONG_SIZE;
        }
        got += static_cast<std::size_t>(n);
    }
    return ImageRead::OK;
}

bool WriteImageFileAtomically(const std::string& path, const std::vector<uint8_t>& contents,
                              std::string& error) {
    return WriteFileAtomically(path, contents, error);
}

}  // namespace sim
