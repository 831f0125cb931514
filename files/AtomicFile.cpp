#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {
constexpr int maximumLinks = 40;

// The file a path names: symbolic links are followed, however many, to the
// name that is replaced. A dangling link names its (missing) target.
std::filesystem::path TargetOf(std::filesystem::path path, int& failure) {
    for (int hops = 0; hops < maximumLinks; ++hops) {
        std::error_code failed;
        if (!std::filesystem::is_symlink(path, failed)) return path;
        const std::filesystem::path next = std::filesystem::read_symlink(path, failed);
        if (failed) {
            failure = failed.value();
            return {};
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    failure = ELOOP;
    return {};
}

std::string FolderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path().string() : std::string(".");
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool ProcessIsGone(long pid) {
    if (pid <= 0 || pid == static_cast<long>(getpid())) return false;
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Removes this file's temporaries whose writer no longer runs: the process
// number in the name is not alive (a killed program never renamed it). Only
// regular files of this user are removed.
void RemoveAbandonedTemporaries(const std::string& folder, const std::string& fileName) {
    const std::string marker = "." + fileName + ".part-";
    DIR* directory = opendir(folder.c_str());
    if (!directory) return;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.compare(0, marker.size(), marker) != 0) continue;
        const std::string rest = name.substr(marker.size());
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        if (end == rest.c_str() || *end != '-' || std::strlen(end) != 7 || !ProcessIsGone(pid)) continue;
        struct stat status {};
        if (fstatat(dirfd(directory), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(status.st_mode) || status.st_uid != geteuid()) continue;
        unlinkat(dirfd(directory), name.c_str(), 0);
    }
    closedir(directory);
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}
}  // namespace

std::string TemporaryPrefix(const std::string& fileName) {
    return "." + fileName + ".part-" + std::to_string(getpid()) + "-";
}

bool WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         std::string& error) {
    return WriteFileAtomically(path, bytes.data(), bytes.size(), error);
}

bool WriteFileAtomically(const std::string& path, const unsigned char* bytes, std::size_t size,
                         std::string& error) {
    int failure = 0;
    const std::filesystem::path target = TargetOf(path, failure);
    if (failure) {
        error = std::strerror(failure);
        return false;
    }
    struct stat existing {};
    const bool replacing = stat(target.c_str(), &existing) == 0;
    if (replacing && !S_ISREG(existing.st_mode)) {
        error = S_ISDIR(existing.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
        return false;
    }
    const std::string folder = FolderOf(target);
    RemoveAbandonedTemporaries(folder, target.filename().string());
    std::string temporary = folder + "/" + TemporaryPrefix(target.filename().string()) + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool done = WriteAll(fd, bytes, size);
    if (done && replacing) {
        // Only the owner may keep; a user saving another's file becomes its owner.
        (void)fchown(fd, existing.st_uid, existing.st_gid);
    }
    done = done && fchmod(fd, replacing ? (existing.st_mode & 07777) : NewFileMode()) == 0;
    // The bytes must be on the disk before the name points at them.
    done = done && fsync(fd) == 0;
    failure = done ? 0 : errno;
    if (close(fd) != 0 && done) {
        done = false;
        failure = errno;
    }
    if (done && rename(temporary.c_str(), target.c_str()) != 0) {
        done = false;
        failure = errno;
    }
    if (!done) {
        unlink(temporary.c_str());
        error = std::strerror(failure ? failure : EIO);
        return false;
    }
    SyncFolder(folder);
    return true;
}
