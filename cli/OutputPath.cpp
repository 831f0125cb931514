#include "OutputPath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "AtomicFile.h"

namespace {
std::string Folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}
}  // namespace

std::string OutputPathProblem(const std::string& path, bool force) {
    const std::string folder = Folder(path);
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return "the folder " + folder + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return folder + " is not a folder";
    // The file is written beside its name and renamed onto it.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder + " is not writable: " + std::strerror(errno);
    if (stat(path.c_str(), &info) != 0) {
        FileTarget target;
        std::string refused;
        if (!ResolveTarget(path, Links::FOLLOW, target, refused)) return refused;
        return {};
    }
    if (!S_ISREG(info.st_mode)) return path + " is not a regular file";
    // Write permission bits count for root as well, who may write anything.
    const bool readOnly = access(path.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0;
    if (!force && readOnly) return path + " is read-only (--force replaces it)";
    // What another user planted in a shared folder is never written through.
    FileTarget target;
    std::string refused;
    if (!ResolveTarget(path, Links::FOLLOW, target, refused)) return refused;
    return {};
}
