#include "VcdTrace.h"

#include <cinttypes>

namespace sim {

namespace {
char PinId(int pin) {
    return static_cast<char>('!' + pin);
}
}  // namespace

VcdTrace::VcdTrace(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {
    if (!file_) return;
    std::fputs("$version bexil simulated programmer $end\n$timescale 1ns $end\n", file_);
    for (int pin = 0; pin < PIN_COUNT; ++pin) {
        std::fprintf(file_, "$var wire 1 %c %c $end\n", PinId(pin), PIN_NAMES[pin]);
    }
    std::fputs("$enddefinitions $end\n", file_);
}

VcdTrace::~VcdTrace() {
    if (!file_) return;
    WritePending();
    std::fclose(file_);
}

void VcdTrace::Change(Nanoseconds time, PinMask levels) {
    if (!file_) return;
    if (pending_ && time != pendingTime_) WritePending();
    pending_ = true;
    pendingTime_ = time;
    pendingLevels_ = levels;
}

void VcdTrace::WritePending() {
    if (!pending_) return;
    pending_ = false;
    if (written_ && pendingLevels_ == writtenLevels_) return;
    if (!written_ || pendingTime_ != lastTime_) std::fprintf(file_, "#%" PRIu64 "\n", pendingTime_);
    for (int pin = 0; pin < PIN_COUNT; ++pin) {
        const PinMask bit = static_cast<PinMask>(1u << pin);
        if (!written_ || ((pendingLevels_ ^ writtenLevels_) & bit)) {
            std::fprintf(file_, "%c%c\n", (pendingLevels_ & bit) ? '1' : '0', PinId(pin));
        }
    }
    written_ = true;
    writtenLevels_ = pendingLevels_;
    lastTime_ = pendingTime_;
}

void VcdTrace::Flush(Nanoseconds now) {
    if (!file_) return;
    WritePending();
    if (now > lastTime_) {
        std::fprintf(file_, "#%" PRIu64 "\n", now);
        lastTime_ = now;
    }
    std::fflush(file_);
}

}  // namespace sim
