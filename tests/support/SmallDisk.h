// A file system of a few kilobytes of its own (a tmpfs mounted on a temporary
// folder), to run out of space on. Mounting needs the right to: without it
// Available() is false and Why() says so, and the test skips.
#ifndef BEXIL_TEST_SMALL_DISK_H
#define BEXIL_TEST_SMALL_DISK_H

#include <cstddef>
#include <string>

#include "TempFolder.h"

class SmallDisk {
  public:
    explicit SmallDisk(std::size_t kibibytes = 64);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Available() const { return mounted; }
    const std::string& Why() const { return why; }
    const std::string& Path() const { return folder.Path(); }
    std::string File(const std::string& name) const { return folder.File(name); }

    // Takes the free space with a filler file until at most `spare` bytes can
    // still be written.
    void FillLeaving(std::size_t spare);

  private:
    TempFolder folder;
    bool mounted = false;
    std::string why;
};

#endif
