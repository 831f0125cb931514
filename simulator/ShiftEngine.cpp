/*
 * Moves bits and bytes over the pin bus by driving C and D and letting virtual time pass between
 * edges. Shift plays each edge; the byte loops first offer the bus a whole run in mode 0 and fall
 * back to Shift one byte at a time. The period starts at zero, so Reset or SetSpeed has to run
 * before bits can take any time.
 */
#include "ShiftEngine.h"

#include "SpeedCodes.h"

namespace sim {

bool ShiftEngine::ValidSpeed(int code) {
    return code >= 0 && code < static_cast<int>(SHIFT_PERIODS.size());
}

// Indexes the table unchecked, so the caller must have passed the code through ValidSpeed.
void ShiftEngine::SetSpeed(int code) {
    period_ = SHIFT_PERIODS[static_cast<std::size_t>(code)];
}

void ShiftEngine::Reset() {
    SetSpeed(DEFAULT_SHIFT_SPEED);
}

uint32_t ShiftEngine::Shift(uint32_t data, int count, int mode, int inputPin, bool drive) {
    const bool idleHigh = (mode & 2) != 0;
    const bool sampleTrailing = (mode & 1) != 0;
    const PinMask input = static_cast<PinMask>(1u << inputPin);
    const Nanoseconds firstHalf = period_ / 2;
    // Takes the remainder of an odd period, so both halves still add up to period_.
    const Nanoseconds secondHalf = period_ - firstHalf;

    bus_.Drive(PIN_C, idleHigh);
    uint32_t sampled = 0;
    for (int bit = 0; bit < count; ++bit) {
        // D changes while the clock is idle, half a period before the leading edge.
        if (drive) bus_.Drive(PIN_D, ((data >> bit) & 1u) != 0);
        bus_.Advance(firstHalf);
        // The box samples at its own clock edge, before the chip reacts to it.
        if (!sampleTrailing && bus_.Level(input)) sampled |= 1u << bit;
        bus_.Drive(PIN_C, !idleHigh);
        bus_.Advance(secondHalf);
        if (sampleTrailing && bus_.Level(input)) sampled |= 1u << bit;
        bus_.Drive(PIN_C, idleHigh);
    }
    return sampled;
}

void ShiftEngine::ShiftBytesIn(int mode, int inputPin, uint8_t* sampled, int count) {
    const PinMask input = static_cast<PinMask>(1u << inputPin);
    for (int i = 0; i < count;) {
        if (mode == 0) {
            // Whole runs of bytes in one step where the chip allows it.
            bus_.Drive(PIN_C, false);
            const int done = bus_.ClockBytesIn(input, period_ / 2, period_, sampled + i, count - i);
            i += done;
            if (done > 0) continue;
        }
        // The bus took nothing, so this byte is played edge by edge before the next run is
        // offered.
        sampled[i++] = static_cast<uint8_t>(Shift(0, 8, mode, inputPin, false));
    }
}

void ShiftEngine::ShiftBytesOut(int mode, const uint8_t* values, int count) {
    for (int i = 0; i < count;) {
        if (mode == 0) {
            // Whole runs of bytes in one step where the chip allows it.
            bus_.Drive(PIN_C, false);
            const int done = bus_.ClockBytesOut(period_ / 2, period_, values + i, count - i);
            i += done;
            if (done > 0) continue;
        }
        Shift(values[i++], 8, mode, 0, true);
    }
}

}  // namespace sim
