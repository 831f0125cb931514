#include "BoxLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base = runtime && *runtime ? runtime : "/tmp";
    return base + "/bexil-locks-" + std::to_string(::getuid());
}

}  // namespace

BoxLock::BoxLock(const std::string& benchIdentity, uint32_t serial) {
    char name[64];
    std::snprintf(name, sizeof name, "/%016llx-%06X.lock",
                  static_cast<unsigned long long>(Fnv1a(benchIdentity)), static_cast<unsigned>(serial));
    path_ = LockFolder() + name;
}

BoxLock::~BoxLock() {
    Release();
}

bool BoxLock::TryAcquire() {
    if (fd_ >= 0) return true;
    ::mkdir(LockFolder().c_str(), 0700);
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Without a lock file the box still works in this process; only the
    // guard against a second process is lost.
    if (fd_ < 0) return true;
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
