/*
 * Mounts a size-limited tmpfs over a temporary folder and can fill it up to a chosen remainder. A
 * failed mount leaves the object usable but unavailable, with the reason kept as text.
 */
#include "SmallDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

SmallDisk::SmallDisk(std::size_t kibibytes) {
    const std::string options = "size=" + std::to_string(kibibytes) + "k,mode=0755";
    if (mount("bexil-small-disk", folder.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
        0) {
        why = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
        return;
    }
    mounted = true;
}

SmallDisk::~SmallDisk() {
    // Runs before the folder member is destroyed, so the mount is gone when the directory is
    // removed; MNT_DETACH works even while files are open.
    if (mounted) umount2(folder.Path().c_str(), MNT_DETACH);
}

void SmallDisk::FillLeaving(std::size_t spare) {
    const std::string filler = folder.File(".filler");
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'F');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    struct statvfs space {};
    fstatvfs(fd, &space);
    const std::size_t free = static_cast<std::size_t>(space.f_bavail) * space.f_bsize;
    if (spare > free) {
        const off_t end = lseek(fd, 0, SEEK_END);
        // Rounds down to whole blocks: with nothing free, 4096-byte blocks and 10000 to spare, it
        // gives back 8192.
        const auto give = static_cast<off_t>((spare - free) / space.f_bsize * space.f_bsize);
        if (ftruncate(fd, end > give ? end - give : 0) != 0) {
        }
    }
    close(fd);
}
