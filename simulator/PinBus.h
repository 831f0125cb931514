// The eight target pins of one box and the chip wired to them: the box's
// drivers, the pull-ups and the chip's outputs resolve as an open-drain
// wired-AND (a low driver always wins; a pin nobody drives or pulls up reads
// low). Every change is shown to the chip and, when tracing, to the trace.
#ifndef BEXIL_SIM_PIN_BUS_H
#define BEXIL_SIM_PIN_BUS_H

#include "Chip.h"
#include "Pins.h"
#include "VirtualClock.h"

namespace sim {

class VcdTrace;
class I2CAnalyser;

class PinBus {
  public:
    explicit PinBus(VirtualClock& clock) : clock_(clock) {}

    void AttachChip(Chip* chip) { chip_ = chip; }
    void AttachTrace(VcdTrace* trace);
    void AttachAnalyser(I2CAnalyser* analyser) { analyser_ = analyser; }

    // The box's own drivers: push-pull high, low, or released.
    void DriveHigh(PinMask pins) { boxHigh_ |= pins, boxLow_ &= static_cast<PinMask>(~pins), Settle(); }
    void DriveLow(PinMask pins) { boxLow_ |= pins, boxHigh_ &= static_cast<PinMask>(~pins), Settle(); }
    void Drive(PinMask pins, bool high) { high ? DriveHigh(pins) : DriveLow(pins); }
    void ReleasePins(PinMask pins) {
        boxLow_ &= static_cast<PinMask>(~pins), boxHigh_ &= static_cast<PinMask>(~pins), Settle();
    }

    // Several pins at one instant: driven low, driven high, released.
    void Apply(PinMask low, PinMask high, PinMask released) {
        boxLow_ = static_cast<PinMask>((boxLow_ & ~(high | released)) | low);
        boxHigh_ = static_cast<PinMask>((boxHigh_ & ~(low | released)) | high);
        Settle();
    }

    // Pull-ups of QSetPullUpDowns and those the bus engines switch on for their lines.
    void SetPullUps(PinMask pins) { pullUps_ = pins, Settle(); }
    PinMask PullUps() const { return pullUps_; }
    void AddEnginePullUps(PinMask pins) { enginePullUps_ |= pins, Settle(); }

    // Supply of the chip; 0 = off.
    void SetSupply(int millivolts);

    // Back to the state after power-up of the box: nothing driven, no pull-ups.
    void Reset();

    // Lets virtual time pass, running the chip's own events on the way.
    void Advance(Nanoseconds duration) { AdvanceTo(clock_.now + duration); }
    void AdvanceTo(Nanoseconds end);

    // Up to `count` bytes read by the shift engine in its mode 0 in one step,
    // when nothing watches the pins (no trace, no analyser) and the chip can
    // take them whole (Chip::ClockBytesIn). Returns how many; 0: nothing
    // happened, play the edges.
    int ClockBytesIn(PinMask input, Nanoseconds firstHalf, Nanoseconds period, uint8_t* sampled, int count);

    // Up to `count` bytes shifted out by the shift engine in its mode 0 in one
    // step, under the same conditions (Chip::ClockBytesOut); D is then left at
    // the last bit, as the edges would leave it. Returns how many; 0: nothing
    // happened, play the edges.
    int ClockBytesOut(Nanoseconds firstHalf, Nanoseconds period, const uint8_t* values, int count);

    PinMask Levels() const { return levels_; }
    bool Level(PinMask pin) const { return (levels_ & pin) != 0; }
    Nanoseconds Now() const { return clock_.now; }

  private:
    // How many of `count` bytes at this clock a chip may take in one step:
    // nothing watches the pins, the clock is low and the chip's next event
    // comes after them.
    int BytesBeforeNextEvent(Nanoseconds period, int count) const;
    void Settle();
    void Notify();

    VirtualClock& clock_;
    Chip* chip_ = nullptr;
    VcdTrace* trace_ = nullptr;
    I2CAnalyser* analyser_ = nullptr;
    PinMask boxHigh_ = 0;
    PinMask boxLow_ = 0;
    PinMask pullUps_ = 0;
    PinMask enginePullUps_ = 0;
    PinMask levels_ = 0;
    PinMask strongHigh_ = 0;
};

}  // namespace sim

#endif
