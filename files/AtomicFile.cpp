#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {
constexpr int maximumLinks = 40;
// The longest name a folder entry may have (NAME_MAX on Linux), and what a
// temporary name adds to the file's: ".part-", a process number of up to ten
// digits, "-" and six unique characters, with the leading dot.
constexpr std::size_t longestName = 255;
constexpr std::size_t temporaryExtra = 1 + 6 + 10 + 1 + 6;

std::string FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

// Sticky and writable by everyone: other users may plant names here.
bool SharedFolder(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

// A name in the folder that this user may take: anywhere but in a shared
// folder only when it belongs to this user or to the folder's owner.
bool Trusted(const struct stat& folder, uid_t owner) {
    return !SharedFolder(folder) || owner == geteuid() || owner == folder.st_uid;
}

// The file's name as it appears in its temporaries: cut short so that a
// temporary name is never too long where the file's own name is not.
std::string TemporaryStem(const std::string& fileName) {
    return fileName.substr(0, longestName - temporaryExtra);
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
    const std::string marker = "." + TemporaryStem(fileName) + ".part-";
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
    return "." + TemporaryStem(fileName) + ".part-" + std::to_string(getpid()) + "-";
}

bool ResolveTarget(const std::string& path, Links links, FileTarget& target, std::string& error) {
    std::filesystem::path current(path);
    for (int hops = 0;; ++hops) {
        struct stat status {};
        if (lstat(current.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                error = std::strerror(errno);
                return false;
            }
            // A new file (a dangling link names its missing target).
            target = FileTarget{current.string(), false, {}};
            return true;
        }
        struct stat folder {};
        if (stat(FolderOf(current).c_str(), &folder) != 0) {
            error = std::strerror(errno);
            return false;
        }
        if (S_ISLNK(status.st_mode)) {
            if (links == Links::REFUSE) {
                error = "Is a symbolic link";
                return false;
            }
            if (!Trusted(folder, status.st_uid)) {
                error = "Not following a symbolic link of another user in a shared folder";
                return false;
            }
            if (hops >= maximumLinks) {
                error = std::strerror(ELOOP);
                return false;
            }
            std::error_code failed;
            const std::filesystem::path next = std::filesystem::read_symlink(current, failed);
            if (failed) {
                error = std::strerror(failed.value());
                return false;
            }
            current = next.is_absolute() ? next : current.parent_path() / next;
            continue;
        }
        if (!S_ISREG(status.st_mode)) {
            error = S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
            return false;
        }
        if (!Trusted(folder, status.st_uid)) {
            error = "Not replacing a file of another user in a shared folder";
            return false;
        }
        target = FileTarget{current.string(), true, status};
        return true;
    }
}

int CreateTemporaryBeside(const FileTarget& target, std::string& temporary, std::string& error) {
    const std::filesystem::path path(target.path);
    const std::string folder = FolderOf(path);
    RemoveAbandonedTemporaries(folder, path.filename().string());
    temporary = folder + "/" + TemporaryPrefix(path.filename().string()) + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) error = std::strerror(errno);
    return fd;
}

bool MatchPermissions(int fd, const FileTarget& target) {
    if (target.exists) {
        // Only the owner may keep; a user saving another's file becomes its owner.
        (void)fchown(fd, target.status.st_uid, target.status.st_gid);
    }
    return fchmod(fd, target.exists ? (target.status.st_mode & 07777) : NewFileMode()) == 0;
}

bool PutInPlace(const std::string& temporary, const FileTarget& target, std::string& error) {
    int result = 0;
    if (target.exists) {
        result = rename(temporary.c_str(), target.path.c_str());
    } else {
        // Whatever took the name since it was found free is left alone.
        result = renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.path.c_str(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            // A file system without the flag: a hard link fails as well on a
            // taken name; one without links either has no owners to tell apart.
            result = link(temporary.c_str(), target.path.c_str());
            if (result == 0)
                unlink(temporary.c_str());
            else if (errno == EPERM || errno == EOPNOTSUPP)
                result = rename(temporary.c_str(), target.path.c_str());
        }
    }
    if (result != 0) {
        error = std::strerror(errno);
        return false;
    }
    SyncFolder(FolderOf(std::filesystem::path(target.path)));
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         std::string& error) {
    return WriteFileAtomically(path, bytes.data(), bytes.size(), error);
}

bool WriteFileAtomically(const std::string& path, const unsigned char* bytes, std::size_t size,
                         std::string& error) {
    FileTarget target;
    if (!ResolveTarget(path, Links::FOLLOW, target, error)) return false;
    std::string temporary;
    const int fd = CreateTemporaryBeside(target, temporary, error);
    if (fd < 0) return false;
    // The bytes must be on the disk before the name points at them.
    bool done = WriteAll(fd, bytes, size) && MatchPermissions(fd, target) && fsync(fd) == 0;
    int failure = done ? 0 : errno;
    if (close(fd) != 0 && done) {
        done = false;
        failure = errno;
    }
    if (!done) {
        unlink(temporary.c_str());
        error = std::strerror(failure ? failure : EIO);
        return false;
    }
    if (!PutInPlace(temporary, target, error)) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
