// A cross-process advisory lock on one box of one bench, held while the box
// is open, so that a second process gets OPEN_CANNOTOPEN.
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

    bool TryAcquire();  // false: another process holds the box
    void Release();

  private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace sim

#endif
