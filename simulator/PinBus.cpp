#include "PinBus.h"

#include <algorithm>

#include "I2CAnalyser.h"
#include "VcdTrace.h"

namespace sim {

void PinBus::AttachTrace(VcdTrace* trace) {
    trace_ = trace;
    if (trace_) trace_->Change(clock_.now, levels_);
}

void PinBus::SetSupply(int millivolts) {
    if (chip_) chip_->OnSupply(millivolts, BusLevels{levels_, strongHigh_}, clock_.now);
    Settle();
}

void PinBus::Reset() {
    boxHigh_ = boxLow_ = pullUps_ = enginePullUps_ = 0;
    Settle();
}

void PinBus::Settle() {
    // A chip may answer a change at once (an acknowledge, a data bit); a few
    // rounds let its answer reach the bus and be seen by the chip in turn.
    for (int round = 0; round < 4; ++round) {
        PinMask low = boxLow_;
        PinMask high = static_cast<PinMask>(boxHigh_ | pullUps_ | enginePullUps_);
        if (chip_) {
            low |= chip_->PullsLow();
            high |= chip_->DrivesHigh();
        }
        const PinMask levels = static_cast<PinMask>(high & ~low);
        const PinMask strong = static_cast<PinMask>(boxHigh_ & ~low);
        if (levels == levels_ && strong == strongHigh_) return;
        levels_ = levels;
        strongHigh_ = strong;
        Notify();
    }
}

void PinBus::Notify() {
    if (trace_) trace_->Change(clock_.now, levels_);
    if (analyser_) analyser_->OnLevels(levels_);
    if (chip_ && chip_->Powered()) chip_->OnPins(BusLevels{levels_, strongHigh_}, clock_.now);
}

int PinBus::ClockBytesIn(PinMask input, Nanoseconds firstHalf, Nanoseconds period, uint8_t* sampled,
                         int count) {
    if (trace_ || analyser_ || !chip_ || !chip_->Powered() || period == 0) return 0;
    if ((levels_ & PIN_C) || (boxLow_ & input)) return 0;
    // The chip's next event must come after the last byte's end.
    const Nanoseconds byteTime = 8 * period;
    const Nanoseconds next = chip_->NextEvent();
    if (next <= clock_.now) return 0;
    if (next != NEVER)
        count = static_cast<int>(std::min<Nanoseconds>(count, (next - clock_.now - 1) / byteTime));
    if (count <= 0) return 0;
    const int done = chip_->ClockBytesIn(BusLevels{levels_, strongHigh_}, input, clock_.now, firstHalf,
                                         period, sampled, count);
    if (done == 0) return 0;
    clock_.now += byteTime * static_cast<Nanoseconds>(done);
    Settle();
    return done;
}

void PinBus::AdvanceTo(Nanoseconds end) {
    while (chip_ && chip_->NextEvent() <= end) {
        const Nanoseconds event = chip_->NextEvent();
        if (event > clock_.now) clock_.now = event;
        if (chip_->Powered()) chip_->OnPins(BusLevels{levels_, strongHigh_}, clock_.now);
        Settle();
        // A chip must move its next event on; never loop on a stale one.
        if (chip_->NextEvent() <= event) break;
    }
    if (end > clock_.now) clock_.now = end;
}

}  // namespace sim
