#include "ImageLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "AtomicFile.h"

namespace sim {

namespace {
// A program that writes the image back between our open and our lock
// replaces the file; the next try finds the new one. Each retry needs another
// program to finish a whole session meanwhile, so a few are plenty.
constexpr int maximumTries = 100;

int OpenImage(const std::string& path, int access) {
    // Never blocks on a FIFO or takes a terminal, should one replace the
    // file after it was found regular.
    return ::open(path.c_str(), access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}
}  // namespace

ImageLock::~ImageLock() {
    Release();
}

ImageLock::Result ImageLock::Take(const std::string& path, std::string& error) {
    Release();
    for (int attempt = 0; attempt < maximumTries; ++attempt) {
        FileTarget target;
        if (!ResolveTarget(path, Links::FOLLOW, target, error)) return Result::FAILED;
        if (!target.exists) {
            error = std::strerror(ENOENT);
            return Result::FAILED;
        }
        bool writable = true;
        int fd = OpenImage(target.path, O_RDWR);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            writable = false;
            fd = OpenImage(target.path, O_RDONLY);
        }
        if (fd < 0) {
            if (errno == ENOENT) continue;  // replaced just now
            error = std::strerror(errno);
            return Result::FAILED;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            error = S_ISDIR(opened.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
            ::close(fd);
            return Result::FAILED;
        }
        struct flock lock {};
        lock.l_type = writable ? F_WRLCK : F_RDLCK;
        lock.l_whence = SEEK_SET;
        // A user who may only read the image never writes it back, and takes
        // no lock that could keep its owner out: it only looks whether a
        // writer has it.
        if (::fcntl(fd, writable ? F_OFD_SETLK : F_OFD_GETLK, &lock) != 0) {
            const int failure = errno;
            ::close(fd);
            if (failure == EAGAIN || failure == EACCES) return Result::BUSY;
            error = std::string("cannot lock the image: ") + std::strerror(failure);
            return Result::FAILED;
        }
        if (!writable && lock.l_type != F_UNLCK) {
            ::close(fd);
            return Result::BUSY;
        }
        // Still the file under the name: the program we waited for may have
        // written the image back (a new file) just before it let go.
        struct stat named {};
        if (::stat(target.path.c_str(), &named) != 0 || named.st_dev != opened.st_dev ||
            named.st_ino != opened.st_ino) {
            ::close(fd);
            continue;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        fd_ = fd;
        writable_ = writable;
        path_ = target.path;
        return Result::TAKEN;
    }
    return Result::BUSY;
}

void ImageLock::RemoveAndRelease() {
    struct stat named {
    }, locked{};
    if (fd_ >= 0 && ::stat(path_.c_str(), &named) == 0 && ::fstat(fd_, &locked) == 0 &&
        named.st_dev == locked.st_dev && named.st_ino == locked.st_ino) {
        ::unlink(path_.c_str());
    }
    Release();
}

void ImageLock::Release() {
    if (fd_ < 0) return;
    // Closing the only descriptor of the open file lets the lock go.
    ::close(fd_);
    fd_ = -1;
    writable_ = false;
}

}  // namespace sim
