/*
 * Plays an I2C memory from the edges on SDA and SCL. OnPins recognises START and STOP, and passes
 * clock edges on: OnSclRise samples SDA, OnSclFall changes it, so the chip itself never makes a
 * START or STOP. AcceptByte sorts received bytes by their position into control byte, address and
 * data. Data waits in pending_ until a STOP starts the write cycle, and FinishWriteCycle stores it
 * at the first OnPins call once busyUntil_ is reached.
 */
#include "ChipI2CEeprom.h"

#include <algorithm>

#include "BusCommandCodes.h"

namespace sim {

namespace {
constexpr PinMask SDA = PIN_D;
constexpr PinMask SCL = PIN_C;
constexpr Nanoseconds MINIMUM_CLOCK_PERIOD = 2500;    // 400 kHz
constexpr Nanoseconds WRITE_CYCLE = 5 * MILLISECOND;  // the maximum of every chip
}  // namespace

// One entry for each byte of a page, with -1 for a byte not sent, so that a written 0xFF stays
// distinct. Page and memory size have to be powers of two, since addresses are wrapped with size -
// 1 as a mask.
ChipI2CEeprom::ChipI2CEeprom(const ChipOptions& options)
    : Chip(options), facts_(*options.i2cEeprom), pending_(static_cast<std::size_t>(facts_.pageSize), -1) {}

void ChipI2CEeprom::ClearPage() {
    std::fill(pending_.begin(), pending_.end(), -1);
}

void ChipI2CEeprom::OnPowerUp(Nanoseconds now) {
    Release();
    phase_ = Phase::IDLE;
    // Both lines count as high beforehand, so an idle bus at power-up shows no edge.
    previous_ = SDA | SCL;
    address_ = 0;
    busyUntil_ = now;
    writePending_ = false;
    nextEvent_ = NEVER;
}

void ChipI2CEeprom::OnPowerDown() {
    Chip::OnPowerDown();
    writePending_ = false;  // a write cycle cut short leaves the cells as they were
    phase_ = Phase::IDLE;
}

void ChipI2CEeprom::OnPins(BusLevels levels, Nanoseconds now) {
    // Comes before the edges, so that the page is stored and free before a new transfer can touch
    // it.
    if (writePending_ && now >= busyUntil_) FinishWriteCycle();
    const PinMask changed = static_cast<PinMask>(levels.high ^ previous_);
    const bool sclWasHigh = previous_ & SCL;
    const bool sclHigh = levels.high & SCL;
    const bool sda = levels.high & SDA;
    previous_ = levels.high;
    if (!changed) return;

    // SCL has to be high before and after the change; if SDA moves together with SCL, this is an
    // ordinary clock edge.
    if (sclWasHigh && sclHigh && (changed & SDA)) {
        if (!sda) {  // START (or repeated START): a new transfer
            // address_ survives a START. A read at a chosen address relies on this: the master
            // writes the address, sends a repeated START and then reads.
            phase_ = Phase::RECEIVE;
            bits_ = 0;
            shift_ = 0;
            byteIndex_ = 0;
            Float(SDA);
        } else {  // STOP: a complete write starts the write cycle
            // byteIndex_ counts the control byte too: with two address bytes the first three bytes
            // are overhead, and only a count of 4 or more means data.
            const bool gotData = byteIndex_ > facts_.addressBytes + 1;
            // A write-protected chip still acknowledges the data bytes; they are thrown away here,
            // at the STOP.
            if (phase_ != Phase::IDLE && !reading_ && gotData && !Options().writeProtect) {
                writePending_ = true;
                const Nanoseconds cycle =
                    Options().writeCycleMicroseconds > 0
                        ? static_cast<Nanoseconds>(Options().writeCycleMicroseconds) * MICROSECOND
                        : WRITE_CYCLE;
                busyUntil_ = now + cycle;
                nextEvent_ = busyUntil_;
            } else if (!writePending_) {
                ClearPage();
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

void ChipI2CEeprom::OnSclRise(bool sda, Nanoseconds now) {
    // Taken from one rise to the next. Too fast a clock garbles only the bits the chip sends;
    // received bits are taken as they are.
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

bool ChipI2CEeprom::AcceptControlByte(uint8_t value, Nanoseconds now) {
    // While a write cycle runs the chip does not acknowledge, which lets a master poll for its
    // end.
    if ((value & I2CEepromCode::CONTROL_CODE_MASK) != I2CEepromCode::CONTROL_CODE || now < busyUntil_)
        return false;
    const unsigned selectBits = (value >> 1) & 0x07u;
    // With two address bytes the bits name the chip by its address pins, all low.
    if (facts_.addressBytes == 2 && selectBits != 0) return false;
    // The select bits are the address bits above the single address byte: with three of them,
    // block 5 and address byte 0x12 give 0x512. With no select bits the mask is 0 and the block is
    // 0.
    block_ = selectBits & ((1u << facts_.blockSelectBits) - 1);
    reading_ = (value & 1) != 0;
    if (!reading_) ClearPage();
    return true;
}

bool ChipI2CEeprom::AcceptByte(uint8_t value, Nanoseconds now) {
    const int index = byteIndex_++;
    if (index == 0) return AcceptControlByte(value, now);
    if (reading_) return false;
    const std::size_t lastAddress = facts_.size - 1;
    if (index <= facts_.addressBytes) {
        // Address bits above the memory are don't-care.
        if (facts_.addressBytes == 1)
            address_ = ((block_ << 8) | value) & lastAddress;
        else if (index == 1)
            address_ = static_cast<std::size_t>(value) << 8;
        else
            address_ = (address_ | value) & lastAddress;
        return true;
    }
    // Only the address bits inside the page count up.
    const std::size_t pageMask = static_cast<std::size_t>(facts_.pageSize) - 1;
    pendingPage_ = address_ & ~pageMask;
    pending_[address_ & pageMask] = value;
    // With 16-byte pages, a byte for address 0x2F goes to pending_[15] and the next address is
    // 0x20, not 0x30, so a 17th byte replaces the first.
    address_ = pendingPage_ | ((address_ + 1) & pageMask);
    return true;
}

void ChipI2CEeprom::OnSclFall() {
    switch (phase_) {
        case Phase::RECEIVE:
            // The fall right after a START arrives with no bits counted and changes nothing.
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
            // The fall that ends the acknowledge also has to put out the first data bit, as the
            // master samples it at the next rise.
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
            // Counts on even when the master does not acknowledge, so a later read without an
            // address continues after the last byte sent. The end of the memory wraps to 0.
            address_ = (address_ + 1) & (facts_.size - 1);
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

void ChipI2CEeprom::SendBit() {
    // The highest bit goes first. A 1 is sent by letting go of SDA, which leaves it to the
    // pull-up.
    bool bit = ((sending_ >> (7 - bits_)) & 1u) != 0;
    if (fastClock_) bit = GarbageBit();
    ++bits_;
    if (bit) {
        Float(SDA);
    } else {
        PullLow(SDA);
    }
}

void ChipI2CEeprom::FinishWriteCycle() {
    writePending_ = false;
    nextEvent_ = NEVER;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // Positions still at -1 keep their old cells, so a short write changes only the bytes that
        // were sent.
        if (pending_[i] >= 0) WriteMemory(pendingPage_ + i, static_cast<uint8_t>(pending_[i]));
    }
    ClearPage();
}

}  // namespace sim
