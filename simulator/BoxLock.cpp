/*
 * Gives a box of a bench to one holder at a time through flock on a lock file. The constructor
 * only works out the file's name. TryAcquire checks the folder, opens the file inside it and locks
 * it, and the open descriptor in fd_ then stands for the lock until Release or the destructor
 * closes it. The file itself stays on disk afterwards, since only the lock on it counts.
 */
#include "BoxLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {

// FNV-1a with fixed constants: separate processes must turn the same bench text into the same file
// name, which std::hash does not promise.
uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

bool Private(const struct stat& status) {
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

// The runtime folder the session gives this user, when it is one.
bool UsableRuntimeFolder(const char* path) {
    if (!path || *path != '/') return false;
    struct stat status {};
    return ::lstat(path, &status) == 0 && Private(status) && ::access(path, W_OK | X_OK) == 0;
}

// Opens the folder (made when missing) only when it is private to this user.
int OpenPrivateFolder(const std::string& path, std::string& error) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot make the lock folder '" + path + "': " + std::strerror(errno);
        return -1;
    }
    // The checks run on the opened descriptor, not on the path, so the folder that was judged is
    // the one used even if the name is changed meanwhile. A symbolic link as last component makes
    // open fail.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !Private(status)) {
        error = "the lock folder '" + path + "' is not a private folder of this user";
        if (fd >= 0) ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string BoxLock::Folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (UsableRuntimeFolder(runtime)) return std::string(runtime) + "/bexil-locks";
    return "/tmp/bexil-locks-" + std::to_string(::geteuid());
}

BoxLock::BoxLock(const std::string& benchIdentity, uint32_t serial) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%06X.lock",
                  static_cast<unsigned long long>(Fnv1a(benchIdentity)), static_cast<unsigned>(serial));
    name_ = name;
}

BoxLock::~BoxLock() {
    Release();
}

bool BoxLock::TryAcquire(std::string& error) {
    if (fd_ >= 0) return true;
    const int folder = OpenPrivateFolder(Folder(), error);
    if (folder < 0) return false;
    // Opened relative to the checked folder, so the path is not looked up a second time.
    fd_ = ::openat(folder, name_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(folder);
    if (fd_ < 0) {
        error = "cannot open the lock file '" + Folder() + "/" + name_ + "': " + std::strerror(errno);
        return false;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting; error is left untouched, which is
    // how the caller tells this from a folder problem. The lock belongs to this opening of the
    // file, so a second BoxLock in the same process is refused too.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

void BoxLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace sim
