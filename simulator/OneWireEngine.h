// The 1-Wire master on P: open-drain with its own bus pull-up, standard
// speed slots, bytes least significant bit first, and a strong pull-up (the
// box drives P high) after a byte for parasite-powered targets.
#ifndef BEXIL_SIM_ONE_WIRE_ENGINE_H
#define BEXIL_SIM_ONE_WIRE_ENGINE_H

#include <cstdint>

#include "PinBus.h"

namespace sim {

class OneWireEngine {
  public:
    explicit OneWireEngine(PinBus& bus) : bus_(bus) {}

    bool Reset();  // true: a presence pulse was seen
    void WriteByte(uint8_t value, Nanoseconds strongPullUp);
    uint8_t ReadByte();

  private:
    void Claim();
    void WriteBit(bool high, Nanoseconds strongPullUp);
    bool ReadBit();

    PinBus& bus_;
};

}  // namespace sim

#endif
