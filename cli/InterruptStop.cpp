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
    // The second signal: end as the signal ends a program.
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}
}  // namespace

InterruptStop::InterruptStop(StopRequest& stop) {
    interruptedStop.store(&stop);
    for (std::size_t i = 0; i < std::size(stopSignals); ++i) {
        sigaction(stopSignals[i], nullptr, &previous[i]);
        // A signal the starting shell ignores (SIGINT of a background job,
        // SIGHUP under nohup) stays ignored.
        if (previous[i].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        // Calls the library is in the middle of go on after the handler.
        action.sa_flags = SA_RESTART;
        sigaction(stopSignals[i], &action, nullptr);
    }
}

InterruptStop::~InterruptStop() {
    for (std::size_t i = 0; i < std::size(stopSignals); ++i)
        if (previous[i].sa_handler != SIG_IGN) sigaction(stopSignals[i], &previous[i], nullptr);
    interruptedStop.store(nullptr);
}
