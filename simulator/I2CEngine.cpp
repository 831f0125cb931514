/*
 * Produces I2C waveforms by moving SDA and SCL and advancing the bus time between edges. Start,
 * the byte methods and their bit helpers leave SCL low, so the next bit can change SDA without
 * making a start or stop. SetSpeed or Reset must run first, as both times begin at zero.
 */
#include "I2CEngine.h"

#include "SpeedCodes.h"

namespace sim {

bool I2CEngine::ValidSpeed(int code) {
    return code >= 0 && code < static_cast<int>(I2C_PERIODS.size());
}

void I2CEngine::SetSpeed(int code) {
    const Nanoseconds period = I2C_PERIODS[static_cast<std::size_t>(code)];
    // 60 % low, 40 % high: inside the standard's minimum low and high times.
    high_ = period * 2 / 5;
    // Taken as the remainder, so both parts add up to the period: 10000 gives 4000 high and 6000
    // low.
    low_ = period - high_;
}

void I2CEngine::Reset() {
    SetSpeed(DEFAULT_I2C_SPEED);
}

void I2CEngine::Claim() {
    bus_.AddEnginePullUps(PIN_D | PIN_C);
}

void I2CEngine::Start() {
    Claim();
    // SCL low means a transfer is open: SDA is released before SCL, or its rise would be a stop.
    if (!bus_.Level(PIN_C)) {
        Sda(true);
        bus_.Advance(low_);
        Scl(true);
    } else {
        Sda(true);
    }
    bus_.Advance(high_);  // start set-up time
    Sda(false);
    bus_.Advance(high_);  // start hold time
    Scl(false);
}

void I2CEngine::WriteBit(bool high) {
    Sda(high);
    bus_.Advance(low_);
    Scl(true);
    bus_.Advance(high_);
    Scl(false);
}

bool I2CEngine::ReadBit() {
    Sda(true);
    bus_.Advance(low_);
    Scl(true);
    bus_.Advance(high_ / 2);
    const bool level = bus_.Level(PIN_D);
    bus_.Advance(high_ - high_ / 2);
    Scl(false);
    return level;
}

bool I2CEngine::WriteByte(uint8_t value) {
    Claim();
    for (int bit = 7; bit >= 0; --bit) WriteBit(((value >> bit) & 1u) != 0);
    // The ninth clock: a target acknowledges by holding SDA low.
    return !ReadBit();
}

uint8_t I2CEngine::ReadByte(bool acknowledge) {
    Claim();
    unsigned value = 0;
    for (int bit = 0; bit < 8; ++bit) value = (value << 1) | (ReadBit() ? 1u : 0u);
    WriteBit(!acknowledge);
    Sda(true);
    return static_cast<uint8_t>(value);
}

void I2CEngine::Stop() {
    Claim();
    Sda(false);
    bus_.Advance(low_);
    Scl(true);
    bus_.Advance(high_);  // stop set-up time
    Sda(true);
    bus_.Advance(low_ + high_);  // bus free time before the next start
}

}  // namespace sim
