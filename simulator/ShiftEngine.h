// The shift engine: data out on D, clock on C, input sampled on any pin.
// Bits move least significant first. Mode bit 0 picks the sampling edge
// (0: the clock's leading edge, as SPI mode 0 wants; 1: its trailing edge, as
// a Microwire read wants); mode bit 1 makes the clock idle high.
#ifndef BEXIL_SIM_SHIFT_ENGINE_H
#define BEXIL_SIM_SHIFT_ENGINE_H

#include <cstdint>

#include "PinBus.h"

namespace sim {

class ShiftEngine {
  public:
    explicit ShiftEngine(PinBus& bus) : bus_(bus) {}

    static bool ValidSpeed(int code);
    static bool ValidMode(int mode) { return mode >= 0 && mode <= 3; }
    static bool ValidInputPin(int pin) { return pin >= 0 && pin < PIN_COUNT; }

    void SetSpeed(int code);
    void Reset();

    // Shifts `count` (1 to 32) bits; returns the sampled bits, first in bit 0.
    // With `drive` false D is left as it is (a pure read).
    uint32_t Shift(uint32_t data, int count, int mode, int inputPin, bool drive);
    // Shifts `count` bytes in with D left as it is, as Shift(0, 8, ...) each.
    void ShiftBytesIn(int mode, int inputPin, uint8_t* sampled, int count);
    // Shifts `count` bytes out, as Shift(values[i], 8, mode, 0, true) each.
    void ShiftBytesOut(int mode, const uint8_t* values, int count);

  private:
    PinBus& bus_;
    Nanoseconds period_ = 0;
};

}  // namespace sim

#endif
