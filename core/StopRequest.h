// A front end's wish that the running action stop at its next block. It may
// be set from another thread or a signal handler.
#ifndef BEXIL_STOP_REQUEST_H
#define BEXIL_STOP_REQUEST_H

#include <atomic>

class StopRequest {
  public:
    void Request() { requested.store(true); }
    void Clear() { requested.store(false); }
    bool IsRequested() const { return requested.load(); }

  private:
    std::atomic<bool> requested{false};
};

#endif
