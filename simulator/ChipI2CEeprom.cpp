#include "Chip24LC02.h"

#include <algorithm>

namespace sim {

namespace {
constexpr PinMask SDA = PIN_D;
constexpr PinMask SCL = PIN_C;
constexpr Nanoseconds MINIMUM_CLOCK_PERIOD = 2500;  // 400 kHz
constexpr Nanoseconds WRITE_CYCLE = 5 * MILLISECOND;
}  // namespace

Chip24LC02::Chip24LC02(const ChipOptions& options) : Chip(options) {
    pending_.fill(-1);
}

void Chip24LC02::OnPowerUp(Nanoseconds now) {
    Release();
    phase_ = Phase::IDLE;
    previous_ = SDA | SCL;
    address_ = 0;
    busyUntil_ = now;
    writePending_ = false;
    nextEvent_ = NEVER;
}

void Chip24LC02::OnPowerDown() {
    Chip::OnPowerDown();
    writePending_ = false;  // a write cycle cut short leaves the cells as they were
    phase_ = Phase::IDLE;
}

void Chip24LC02::OnPins(BusLevels levels, Nanoseconds now) {
    if (writePending_ && now >= busyUntil_) FinishWriteCycle();
    const PinMask changed = static_cast<PinMask>(levels.high ^ previous_);
    const bool sclWasHigh = previous_ & SCL;
    const bool sclHigh = levels.high & SCL;
    const bool sda = levels.high & SDA;
    previous_ = levels.high;
    if (!changed) return;

    if (sclWasHigh && sclHigh && (changed & SDA)) {
        if (!sda) {  // START (or repeated START): a new transfer
            phase_ = Phase::RECEIVE;
            bits_ = 0;
            shift_ = 0;
            byteIndex_ = 0;
            Float(SDA);
        } else {  // STOP: a complete write starts the write cycle
            if (phase_ != Phase::IDLE && !reading_ && byteIndex_ > 2 && !Options().writeProtect) {
                writePending_ = true;
                const Nanoseconds cycle =
                    Options().writeCycleMicroseconds > 0
                        ? static_cast<Nanoseconds>(Options().writeCycleMicroseconds) * MICROSECOND
                        : WRITE_CYCLE;
                busyUntil_ = now + cycle;
                nextEvent_ = busyUntil_;
            } else if (!writePending_) {
                std::fill(pending_.begin(), pending_.end(), -1);
            }
            phase_ = Phase::IDLE;
            Float(SDA);
        }
        return;
    }
    if (!(changed & SCL)) return;
    if (sclHigh) {
        OnSclRise(sda, now);
    } else {
        OnSclFall();
    }
}

void Chip24LC02::OnSclRise(bool sda, Nanoseconds now) {
    fastClock_ = now - lastRise_ < MINIMUM_CLOCK_PERIOD;
    lastRise_ = now;
    if (phase_ == Phase::RECEIVE) {
        shift_ = (shift_ << 1) | (sda ? 1u : 0u);
        ++bits_;
        if (bits_ == 8) {
            // Decided now, driven after SCL falls.
            masterAcknowledged_ = AcceptByte(static_cast<uint8_t>(shift_), now);
        }
    } else if (phase_ == Phase::SEND_ACK) {
        masterAcknowledged_ = !sda;
    }
}

bool Chip24LC02::AcceptByte(uint8_t value, Nanoseconds now) {
    const int index = byteIndex_++;
    if (index == 0) {
        if ((value & 0xF0) != 0xA0 || now < busyUntil_) return false;
        reading_ = (value & 1) != 0;
        if (!reading_) std::fill(pending_.begin(), pending_.end(), -1);
        return true;
    }
    if (reading_) return false;
    if (index == 1) {
        address_ = value;
        return true;
    }
    pending_[address_] = value;
    address_ = static_cast<uint8_t>((address_ & 0xF8) | ((address_ + 1) & 0x07));
    return true;
}

void Chip24LC02::OnSclFall() {
    switch (phase_) {
        case Phase::RECEIVE:
            if (bits_ == 8) {
                if (masterAcknowledged_) {  // here: our own acknowledge
                    PullLow(SDA);
                    phase_ = Phase::RECEIVE_ACK;
                } else {
                    phase_ = Phase::IDLE;
                }
            }
            break;
        case Phase::RECEIVE_ACK:
            Float(SDA);
            bits_ = 0;
            shift_ = 0;
            if (reading_) {
                phase_ = Phase::SEND;
                sending_ = ReadMemory(address_);
                SendBit();
            } else {
                phase_ = Phase::RECEIVE;
            }
            break;
        case Phase::SEND:
            if (bits_ < 8) {
                SendBit();
            } else {
                Float(SDA);
                phase_ = Phase::SEND_ACK;
            }
            break;
        case Phase::SEND_ACK:
            address_ = static_cast<uint8_t>(address_ + 1);
            if (masterAcknowledged_) {
                phase_ = Phase::SEND;
                bits_ = 0;
                sending_ = ReadMemory(address_);
                SendBit();
            } else {
                phase_ = Phase::IDLE;
            }
            break;
        case Phase::IDLE:
            break;
    }
}

void Chip24LC02::SendBit() {
    bool bit = ((sending_ >> (7 - bits_)) & 1u) != 0;
    if (fastClock_) bit = GarbageBit();
    ++bits_;
    if (bit) {
        Float(SDA);
    } else {
        PullLow(SDA);
    }
}

void Chip24LC02::FinishWriteCycle() {
    writePending_ = false;
    nextEvent_ = NEVER;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i] >= 0) WriteMemory(i, static_cast<uint8_t>(pending_[i]));
    }
    std::fill(pending_.begin(), pending_.end(), -1);
}

}  // namespace sim
