// An SPI flash taking whole bytes shifted out by the box, as its edges would
// give them one by one.
#include "BitOrder.h"
#include "ChipSpiFlash.h"

namespace sim {

namespace {
constexpr PinMask CLOCK = PIN_C;
constexpr PinMask D = PIN_D;
}  // namespace

int ChipSpiFlash::ClockBytesOut(BusLevels levels, Nanoseconds now, Nanoseconds firstHalf, Nanoseconds period,
                              const uint8_t* values, int count) {
    // Only on a byte boundary of a selected chip that puts nothing out on Q.
    if (levels.high != previous_ || !selected_ || bitCount_ != 0 || output_ != Output::NONE) return 0;
    int done = 0;
    while (done < count && output_ == Output::NONE) {
        // Each rising edge notes whether it came too soon after the one
        // before; the byte's eighth, a period after its seventh, is what stays.
        tooFast_ = period < MinimumPeriod();
        lastRise_ = now + firstHalf + (8 * static_cast<Nanoseconds>(done) + 7) * period;
        const uint8_t value = values[done++];
        if (ignoring_) continue;
        // The box sends the least significant bit first; the chip shifts in
        // the most significant first.
        const uint8_t received = reversedBytes[value];
        shiftIn_ = (shiftIn_ << 8) | received;
        ByteIn(received, lastRise_);
    }
    // D keeps the last bit the box drove.
    const PinMask lastBit = (values[done - 1] & 0x80u) ? D : 0;
    const PinMask last = static_cast<PinMask>((levels.high & ~D) | lastBit);
    const PinMask strongHigh = static_cast<PinMask>((levels.strongHigh & ~D) | lastBit);
    if (output_ == Output::NONE) {
        previous_ = last;
    } else {
        // The byte started an answer: its last falling edge puts out the first bit.
        previous_ = static_cast<PinMask>(last | CLOCK);
        OnPins(BusLevels{last, strongHigh}, now + 8 * static_cast<Nanoseconds>(done) * period);
    }
    return done;
}

}  // namespace sim
