// A cross-process advisory lock on one box of one bench, held while the box
// is open, so that a second process gets OPEN_CANNOTOPEN and the chip's image
// has one reader and writer at a time.
#ifndef BEXIL_SIM_BOX_LOCK_H
#define BEXIL_SIM_BOX_LOCK_H

#include <cstdint>
#include <string>

namespace sim {

class BoxLock {
  public:
    BoxLock(const std::string& benchIdentity, uint32_t serial);
    ~BoxLock();
    BoxLock(const BoxLock&) = delete;
    BoxLock& operator=(const BoxLock&) = delete;

    // False when another process holds the box (error empty) or when there
    // is no safe place for the lock (error says why).
    bool TryAcquire(std::string& error);
    void Release();

    // The user's runtime folder when it is usable, else a folder of this
    // user's own in /tmp; either way only a folder that belongs to this user,
    // is no symbolic link and that no one else may enter.
    static std::string Folder();

  private:
    std::string name_;
    int fd_ = -1;
};

}  // namespace sim

#endif
