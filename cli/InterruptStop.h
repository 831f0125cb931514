// Ctrl+C, SIGTERM or SIGHUP while an action runs: the first asks the action
// to stop at its next block (the box is then closed as usual); a second one
// ends the program at once, as the signal does. The previous handling comes
// back when this goes out of scope.
#ifndef BEXIL_INTERRUPT_STOP_H
#define BEXIL_INTERRUPT_STOP_H

#include <csignal>
#include <iterator>

#include "StopRequest.h"

class InterruptStop {
  public:
    explicit InterruptStop(StopRequest& stop);
    ~InterruptStop();
    InterruptStop(const InterruptStop&) = delete;
    InterruptStop& operator=(const InterruptStop&) = delete;

  private:
    static constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction previous[std::size(stopSignals)]{};
};

#endif
