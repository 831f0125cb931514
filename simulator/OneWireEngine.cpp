#include "OneWireEngine.h"

namespace sim {

namespace {
constexpr Nanoseconds RESET_LOW = 480 * MICROSECOND;
constexpr Nanoseconds PRESENCE_SAMPLE = 70 * MICROSECOND;
// The reset's high time counts from the end of the presence pulse for some
// decoders; 720 us leave room for the longest presence pulse.
constexpr Nanoseconds RESET_HIGH = 720 * MICROSECOND;
constexpr Nanoseconds IDLE_BEFORE_FIRST_RESET = 100 * MICROSECOND;
constexpr Nanoseconds WRITE_ONE_LOW = 6 * MICROSECOND;
constexpr Nanoseconds WRITE_ZERO_LOW = 60 * MICROSECOND;
constexpr Nanoseconds SLOT = 70 * MICROSECOND;
constexpr Nanoseconds READ_LOW = 6 * MICROSECOND;
constexpr Nanoseconds READ_SAMPLE = 15 * MICROSECOND;
constexpr Nanoseconds RECOVERY = 5 * MICROSECOND;
}  // namespace

void OneWireEngine::Claim() {
    bus_.AddEnginePullUps(PIN_P);
    bus_.ReleasePins(PIN_P);
}

bool OneWireEngine::Reset() {
    const bool idle = bus_.Level(PIN_P);
    Claim();
    // A line that was not pulled up yet first rests high, so the reset pulse is a real edge.
    if (!idle) bus_.Advance(IDLE_BEFORE_FIRST_RESET);
    bus_.DriveLow(PIN_P);
    bus_.Advance(RESET_LOW);
    bus_.ReleasePins(PIN_P);
    bus_.Advance(PRESENCE_SAMPLE);
    const bool present = !bus_.Level(PIN_P);
    bus_.Advance(RESET_HIGH - PRESENCE_SAMPLE);
    return present;
}

void OneWireEngine::WriteBit(bool high, Nanoseconds strongPullUp) {
    const Nanoseconds low = high ? WRITE_ONE_LOW : WRITE_ZERO_LOW;
    bus_.DriveLow(PIN_P);
    bus_.Advance(low);
    if (strongPullUp > 0) {
        bus_.DriveHigh(PIN_P);
        bus_.Advance(strongPullUp);
        bus_.ReleasePins(PIN_P);
        bus_.Advance(strongPullUp < SLOT - low ? SLOT - low - strongPullUp : RECOVERY);
    } else {
        bus_.ReleasePins(PIN_P);
        bus_.Advance(SLOT - low);
    }
}

bool OneWireEngine::ReadBit() {
    bus_.DriveLow(PIN_P);
    bus_.Advance(READ_LOW);
    bus_.ReleasePins(PIN_P);
    bus_.Advance(READ_SAMPLE - READ_LOW);
    const bool level = bus_.Level(PIN_P);
    bus_.Advance(SLOT - READ_SAMPLE);
    return level;
}

void OneWireEngine::WriteByte(uint8_t value, Nanoseconds strongPullUp) {
    Claim();
    for (int bit = 0; bit < 8; ++bit) WriteBit(((value >> bit) & 1u) != 0, bit == 7 ? strongPullUp : 0);
}

uint8_t OneWireEngine::ReadByte() {
    Claim();
    unsigned value = 0;
    for (int bit = 0; bit < 8; ++bit) value |= (ReadBit() ? 1u : 0u) << bit;
    return static_cast<uint8_t>(value);
}

}  // namespace sim
