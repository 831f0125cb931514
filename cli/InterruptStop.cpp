#include "InterruptStop.h"

#include <atomic>

namespace {
// The handler can reach only what is global; StopRequest's flag is a
// lock-free atomic, safe to set from a signal handler.
std::atomic<StopRequest*> interruptedStop{nullptr};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the stop flag");
static_assert(std::atomic<StopRequest*>::is_always_lock_free, "a signal handler reads the stop pointer");

extern "C" void OnInterrupt(int signalNumber) {
    StopRequest* stop = interruptedStop.load();
    if (stop && !stop->IsRequested()) {
        stop->Request();
        return;
    }
    // The second Ctrl+C: end as an interrupted program ends.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}
}  // namespace

InterruptStop::InterruptStop(StopRequest& stop) {
    sigaction(SIGINT, nullptr, &previous);
    // An interrupt the starting shell ignores (a background job) stays ignored.
    if (previous.sa_handler == SIG_IGN) return;
    interruptedStop.store(&stop);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Calls the library is in the middle of go on after the handler.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previous);
}

InterruptStop::~InterruptStop() {
    if (previous.sa_handler == SIG_IGN) return;
    sigaction(SIGINT, &previous, nullptr);
    interruptedStop.store(nullptr);
}
