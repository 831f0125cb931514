// The lock that gives a chip image one writer at a time: an open file
// description lock on the image file itself, held while its box is open. Any
// two programs that open the same file exclude each other, however the path
// is spelt, whichever bench names it and whatever their environment. Only a
// user who may write the image takes the lock, so nobody else can keep its
// owner out; a user who may only read it is told it is busy while a writer
// has it, and never writes it back.
#ifndef BEXIL_SIM_IMAGE_LOCK_H
#define BEXIL_SIM_IMAGE_LOCK_H

#include <cstdint>
#include <string>

namespace sim {

class ImageLock {
  public:
    ImageLock() = default;
    ~ImageLock();
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;

    enum class Result { TAKEN, BUSY, FAILED };
    // Opens the existing image file at path (symbolic links followed as
    // AtomicFile.h allows) and locks it when this user may write it. BUSY
    // when another program holds it, FAILED with the reason when it cannot
    // be opened or is no regular file.
    Result Take(const std::string& path, std::string& error);
    void Release();
    // Removes the locked file, when its name still names it, and lets it go.
    void RemoveAndRelease();

    // The locked file, to read the image from; -1 when none is held.
    int Descriptor() const { return fd_; }
    // Whether the lock is held: a chip whose image this user may not write
    // keeps its changes to itself.
    bool Writable() const { return writable_; }

  private:
    int fd_ = -1;
    bool writable_ = false;
    std::string path_;  // the file locked, its links followed
};

}  // namespace sim

#endif
