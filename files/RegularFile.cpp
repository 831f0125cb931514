/*
 * Opens a path without waiting and keeps the descriptor only if it turns out to be a regular file;
 * reads and hole skipping then share its file position.
 */
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

RegularFile::RegularFile(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int opened = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (opened < 0) {
        error = std::strerror(errno);
        return;
    }
    struct stat status {};
    // Asks the open descriptor, not the path, so the answer holds for the very file that is read
    // later.
    if (fstat(opened, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
        close(opened);
        return;
    }
    fcntl(opened, F_SETFL, fcntl(opened, F_GETFL) & ~O_NONBLOCK);
    // Set only after all checks, so a refused file leaves fd at -1, which Good, Read, SkipHole and
    // the destructor go by.
    fd = opened;
    size = static_cast<uint64_t>(status.st_size);
}

RegularFile::~RegularFile() {
    if (fd >= 0) close(fd);
}

long RegularFile::Read(void* buffer, std::size_t count) {
    if (fd < 0) return -1;
    for (;;) {
        const ssize_t n = read(fd, buffer, count);
        if (n >= 0) return static_cast<long>(n);
        if (errno == EINTR) continue;
        error = std::strerror(errno);
        return -1;
    }
}

uint64_t RegularFile::SkipHole(uint64_t shortest) {
    if (fd < 0) return 0;
    const off_t here = lseek(fd, 0, SEEK_CUR);
    if (here < 0) return 0;
    off_t data = lseek(fd, here, SEEK_DATA);
    if (data < 0) {
        // No data after here: a hole up to the end, or the end itself.
        if (errno != ENXIO) return 0;
        data = static_cast<off_t>(size);
    }
    if (data <= here || static_cast<uint64_t>(data - here) <= shortest) {
        // The search for data has moved the position; without going back, the bytes of a short
        // hole would be lost.
        lseek(fd, here, SEEK_SET);
        return 0;
    }
    lseek(fd, data, SEEK_SET);
    return static_cast<uint64_t>(data - here);
}
