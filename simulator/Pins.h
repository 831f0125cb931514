// Target pins of the box and the two-bit pin codes of QSetPins.
#ifndef BEXIL_SIM_PINS_H
#define BEXIL_SIM_PINS_H

#include <cstdint>

namespace sim {

// One bit per pin, in the order of the pin word: D, C, I, L, P, R, S, T.
using PinMask = uint8_t;

constexpr int PIN_COUNT = 8;
constexpr PinMask PIN_D = 1 << 0;
constexpr PinMask PIN_C = 1 << 1;
constexpr PinMask PIN_I = 1 << 2;
constexpr PinMask PIN_L = 1 << 3;
constexpr PinMask PIN_P = 1 << 4;
constexpr PinMask PIN_R = 1 << 5;
constexpr PinMask PIN_S = 1 << 6;
constexpr PinMask PIN_T = 1 << 7;

constexpr char PIN_NAMES[PIN_COUNT + 1] = "DCILPRST";

// Two-bit field of pin k in a pin word.
enum PinCode : int { PIN_UNCHANGED = 0, PIN_HIGH_Z = 1, PIN_LOW = 2, PIN_HIGH = 3 };

inline int PinCodeOf(uint32_t pinWord, int pin) {
    return static_cast<int>((pinWord >> (2 * pin)) & 3u);
}

// Virtual time in nanoseconds since the library started.
using Nanoseconds = uint64_t;
constexpr Nanoseconds NEVER = ~Nanoseconds{0};
constexpr Nanoseconds MICROSECOND = 1000;
constexpr Nanoseconds MILLISECOND = 1000 * MICROSECOND;

}  // namespace sim

#endif
