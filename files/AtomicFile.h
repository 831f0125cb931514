// A file written whole or not at all: the bytes go to a temporary file beside
// it, which then takes the name in one rename. A failure leaves whatever was
// under the name as it was, and no temporary file behind.
//
// In a folder that is sticky and writable by everyone (/tmp), where other
// users may plant names, a symbolic link is followed and a file replaced only
// when it belongs to this user or to the folder's owner: the rule the kernel
// applies with fs.protected_symlinks and fs.protected_regular, applied here
// whatever the system's setting. A new file takes its name only if the name
// is still free when it is put in place.
#ifndef BEXIL_ATOMIC_FILE_H
#define BEXIL_ATOMIC_FILE_H

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

// False on a failure, with the reason ("No space left on device") in error.
// A new file gets the usual permissions (0666 less the umask), a replaced one
// keeps its own and its owner; a symbolic link keeps pointing at the file it
// named, which is the one replaced. Only a regular file is ever replaced.
// Temporary files that a killed program left beside the same file are removed
// first.
bool WriteFileAtomically(const std::string& path, const std::vector<unsigned char>& bytes,
                         std::string& error);
bool WriteFileAtomically(const std::string& path, const unsigned char* bytes, std::size_t size,
                         std::string& error);

// The name a temporary file of this process for target gets before its
// unique six characters; temporaries are "." + file name + ".part-PID-XXXXXX",
// the file name cut short when the whole would be too long for a name.
std::string TemporaryPrefix(const std::string& fileName);

// Where a write to a path lands: the file itself, or the one its links name.
struct FileTarget {
    std::string path;
    bool exists = false;
    struct stat status {};
};

enum class Links { FOLLOW, REFUSE };

// The file a write to path replaces or creates. Links are followed (as the
// rule above allows) or, with Links::REFUSE, refused; false with the reason
// when the target is no regular file or may not be taken.
bool ResolveTarget(const std::string& path, Links links, FileTarget& target, std::string& error);

// A new temporary file beside target (mode 0600, made with O_EXCL), after
// the temporaries of ended programs are removed; -1 with the reason.
int CreateTemporaryBeside(const FileTarget& target, std::string& temporary, std::string& error);

// Gives the temporary file the permissions the target needs: the replaced
// file's mode and owner, or a new file's usual mode.
bool MatchPermissions(int fd, const FileTarget& target);

// Renames temporary to the target's name: over the file found there, or,
// when there was none, only while the name is still free.
bool PutInPlace(const std::string& temporary, const FileTarget& target, std::string& error);

#endif
