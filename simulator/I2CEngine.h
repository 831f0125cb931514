// The I2C master on D (SDA) and C (SCL): open-drain with its own bus
// pull-ups, bytes most significant bit first.
#ifndef BEXIL_SIM_I2C_ENGINE_H
#define BEXIL_SIM_I2C_ENGINE_H

#include <cstdint>

#include "PinBus.h"

namespace sim {

class I2CEngine {
  public:
    explicit I2CEngine(PinBus& bus) : bus_(bus) {}

    static bool ValidSpeed(int code);
    void SetSpeed(int code);
    void Reset();

    void Start();                   // start, or repeated start when the bus is taken
    bool WriteByte(uint8_t value);  // true: the target acknowledged
    uint8_t ReadByte(bool acknowledge);
    void Stop();

  private:
    void Claim();
    void Sda(bool high) { high ? bus_.ReleasePins(PIN_D) : bus_.DriveLow(PIN_D); }
    void Scl(bool high) { high ? bus_.ReleasePins(PIN_C) : bus_.DriveLow(PIN_C); }
    void WriteBit(bool high);
    bool ReadBit();

    PinBus& bus_;
    Nanoseconds low_ = 0;   // SCL low time
    Nanoseconds high_ = 0;  // SCL high time
};

}  // namespace sim

#endif
