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

int PinBus::BytesBeforeNextEvent(Nanoseconds period, int count) const {
    if (trace_ || analyser_ || !chip_ || !chip_->Powered() || period == 0) return 0;
    if (levels_ & PIN_C) return 0;
    // The chip's next event must come after the last byte's end.
    const Nanoseconds next = chip_->NextEvent();
    if (next <= clock_.now) return 0;
    if (next == NEVER) return count;
    return static_cast<int>(std::min<Nanoseconds>(count, (next - clock_.now - 1) / (8 * period)));
}

int PinBus::ClockBytesIn(PinMask input, Nanoseconds firstHalf, Nanoseconds period, uint8_t* sampled,
                         int count) {
    if (boxLow_ & input) return 0;
    const Nanoseconds byteTime = 8 * period;
    count = BytesBeforeNextEvent(period, count);
    if (count <= 0) return 0;
    const int done = chip_->ClockBytesIn(BusLevels{levels_, strongHigh_}, input, clock_.now, firstHalf,
                                         period, sampled, count);
    if (done == 0) return 0;
    clock_.now += byteTime * static_cast<Nanoseconds>(done);
    Settle();
    return done;
}

int PinBus::ClockBytesOut(Nanoseconds firstHalf, Nanoseconds period, const uint8_t* values, int count) {
    count = BytesBeforeNextEvent(period, count);
    if (count <= 0 || (chip_->PullsLow() & PIN_D)) return 0;
    const int done =
        chip_->ClockBytesOut(BusLevels{levels_, strongHigh_}, clock_.now, firstHalf, period, values, count);
    if (done == 0) return 0;
    clock_.now += 8 * period * static_cast<Nanoseconds>(done);
    // D as the last bit left it; the chip has seen that level already.
    const bool lastBit = (values[done - 1] & 0x80u) != 0;
    const PinMask d = PIN_D;
    boxHigh_ = static_cast<PinMask>(lastBit ? boxHigh_ | d : boxHigh_ & ~d);
    boxLow_ = static_cast<PinMask>(lastBit ? boxLow_ & ~d : boxLow_ | d);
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
