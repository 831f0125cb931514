/*
 * Plays the chip as a state machine fed with pin changes. OnPins first completes a write cycle
 * whose time is up, then treats a CS edge as the frame's beginning or end and passes clock rises
 * to OnClockRise, which gathers command and data bits. A finished write or erase command only
 * waits in pending_; the fall of CS moves it to busyWith_, and the memory changes when OnPins is
 * next called at or after busyUntil_. nextEvent_ announces that moment, so the caller has to call
 * OnPins then even if no pin moves.
 */
#include "Chip93LC46B.h"

namespace sim {

namespace {
constexpr PinMask CS = PIN_P;
constexpr PinMask CLK = PIN_C;
constexpr PinMask DI = PIN_D;
constexpr PinMask DO = PIN_I;
constexpr unsigned WORDS = 64;
constexpr Nanoseconds WORD_WRITE = 6 * MILLISECOND;
constexpr Nanoseconds ERASE_ALL = 6 * MILLISECOND;
constexpr Nanoseconds WRITE_ALL = 15 * MILLISECOND;
}  // namespace

Chip93LC46B::Chip93LC46B(const ChipOptions& options) : Chip(options) {}

// A write cycle cut off by the loss of supply is forgotten here, and its words keep their old
// values. With previous_ at 0, a CS line that is already high counts as a rising edge in the
// OnPins call that follows.
void Chip93LC46B::OnPowerUp(Nanoseconds now) {
    Release();
    previous_ = 0;
    phase_ = Phase::WAIT_START;
    writeEnabled_ = false;
    pending_ = busyWith_ = Pending::NONE;
    busyUntil_ = now;
    showingStatus_ = statusAfterWrite_ = false;
    nextEvent_ = NEVER;
}

// Words lie in the image low byte first: word 5 is byte 10 (bits 0 to 7) and byte 11 (bits 8 to
// 15).
uint16_t Chip93LC46B::Word(unsigned address) const {
    return static_cast<uint16_t>(ReadMemory(2 * address) | (ReadMemory(2 * address + 1) << 8));
}

void Chip93LC46B::StoreWord(unsigned address, uint16_t value) {
    WriteMemory(2 * address, static_cast<uint8_t>(value));
    WriteMemory(2 * address + 1, static_cast<uint8_t>(value >> 8));
}

void Chip93LC46B::OnPins(BusLevels levels, Nanoseconds now) {
    // Done before the edges are looked at, so that a CS rise or a start bit at the very moment the
    // cycle ends already finds the chip ready.
    if (busyWith_ != Pending::NONE && now >= busyUntil_) {
        switch (busyWith_) {
            case Pending::WRITE:
                StoreWord(busyAddress_, busyData_);
                break;
            case Pending::ERASE:
                StoreWord(busyAddress_, 0xFFFF);
                break;
            case Pending::ERASE_ALL:
                for (unsigned a = 0; a < WORDS; ++a) StoreWord(a, 0xFFFF);
                break;
            case Pending::WRITE_ALL:
                for (unsigned a = 0; a < WORDS; ++a) StoreWord(a, busyData_);
                break;
            case Pending::NONE:
                break;
        }
        busyWith_ = Pending::NONE;
        nextEvent_ = NEVER;
        // CS has stayed high since BUSY was shown, so DO turns to READY without a further edge.
        if (showingStatus_) Drive(DO, true);
    }
    const PinMask changed = static_cast<PinMask>(levels.high ^ previous_);
    previous_ = levels.high;
    if (!changed) return;
    const bool cs = levels.high & CS;
    // A CS edge takes the whole call: a clock edge arriving together with it is not counted.
    if (changed & CS) {
        if (!cs) {
            Float(DO);
            showingStatus_ = false;
            // A command cut short has left pending_ at NONE, so dropping CS in the middle of it
            // writes nothing.
            if (pending_ != Pending::NONE) StartWriteCycle(now);
            phase_ = Phase::WAIT_START;
        } else {
            phase_ = Phase::WAIT_START;
            bits_ = 0;
            ShowStatus();
        }
        return;
    }
    if (cs && (changed & CLK) && (levels.high & CLK)) OnClockRise(levels.high & DI, now);
}

void Chip93LC46B::ShowStatus() {
    // Only after a write command does DO tell READY (1) or BUSY (0); otherwise it floats.
    if (!statusAfterWrite_) return;
    showingStatus_ = true;
    Drive(DO, busyWith_ == Pending::NONE);
}

void Chip93LC46B::StartWriteCycle(Nanoseconds now) {
    Nanoseconds duration = pending_ == Pending::WRITE_ALL   ? WRITE_ALL
                           : pending_ == Pending::ERASE_ALL ? ERASE_ALL
                                                            : WORD_WRITE;
    // A write time set on the bench replaces all three durations, those of the whole-chip commands
    // included.
    if (Options().writeCycleMicroseconds > 0) {
        duration = static_cast<Nanoseconds>(Options().writeCycleMicroseconds) * MICROSECOND;
    }
    busyWith_ = pending_;
    busyAddress_ = address_;
    busyData_ = data_;
    busyUntil_ = now + duration;
    nextEvent_ = busyUntil_;
    pending_ = Pending::NONE;
    statusAfterWrite_ = true;
}

void Chip93LC46B::OutputBit(bool bit, bool tooFast) {
    Drive(DO, tooFast ? GarbageBit() : bit);
}

void Chip93LC46B::OnClockRise(bool di, Nanoseconds now) {
    // Nanoseconds from one rise to the next: 400 is too fast at 3300 mV but fine at 5000 mV. Too
    // fast a clock spoils only the bits read from DO; commands and data are still taken in as
    // sent.
    const Nanoseconds minimumPeriod = SupplyMillivolts() >= 4500 ? 333 : 500;
    const bool tooFast = now - lastRise_ < minimumPeriod;
    lastRise_ = now;
    switch (phase_) {
        case Phase::WAIT_START:
            if (!di) return;  // leading zeros before the start bit are ignored
            if (showingStatus_) Float(DO);
            // The start bit ends the status display for good: a later CS rise leaves DO floating
            // until another write cycle has been started.
            showingStatus_ = statusAfterWrite_ = false;
            pending_ = Pending::NONE;
            // A command begun during a write cycle goes straight to DONE and is ignored until CS
            // drops, so no second operation can become pending while one is running.
            phase_ = busyWith_ == Pending::NONE ? Phase::COMMAND : Phase::DONE;
            bits_ = 0;
            shift_ = 0;
            return;
        case Phase::COMMAND:
            shift_ = (shift_ << 1) | (di ? 1u : 0u);
            // The start bit is not among the eight: they are two opcode bits and six address bits.
            if (++bits_ == 8) DecodeCommand();
            if (phase_ == Phase::READ) OutputBit(false, tooFast);  // the dummy 0, with the A0 clock
            return;
        case Phase::DATA:
            data_ = static_cast<uint16_t>((data_ << 1) | (di ? 1u : 0u));
            if (++bits_ == 16) {
                phase_ = Phase::DONE;
                // With writes disabled the data bits are clocked in all the same, but nothing
                // becomes pending.
                if (writeEnabled_) pending_ = awaitingData_;
            }
            return;
        case Phase::READ:
            // After 16 bits the next word follows without another dummy 0, and word 63 is followed
            // by word 0.
            if (readBit_ == 16) {
                address_ = (address_ + 1) % WORDS;
                readWord_ = Word(address_);
                readBit_ = 0;
            }
            OutputBit(((readWord_ >> (15 - readBit_)) & 1u) != 0, tooFast);
            ++readBit_;
            return;
        case Phase::DONE:
            // Extra clocks after a complete write command cancel it.
            pending_ = Pending::NONE;
            return;
    }
}

// Splits the eight bits: 0x85 is opcode 2 with address 5, a READ of word 5. The phase is DONE
// unless the command expects data or gives some, so that a further clock cancels an ERASE or ERAL
// still waiting for CS to fall.
void Chip93LC46B::DecodeCommand() {
    opcode_ = (shift_ >> 6) & 3u;
    address_ = shift_ & 0x3Fu;
    phase_ = Phase::DONE;
    switch (opcode_) {
        case 2:  // READ
            phase_ = Phase::READ;
            readWord_ = Word(address_);
            readBit_ = 0;
            break;
        case 1:  // WRITE
            awaitingData_ = Pending::WRITE;
            phase_ = Phase::DATA;
            bits_ = 0;
            data_ = 0;
            break;
        case 3:  // ERASE
            if (writeEnabled_) pending_ = Pending::ERASE;
            break;
        default:
            // Opcode 0 has no word address; its top two address bits select the command, so
            // address 0x30 gives 3 and enables writing.
            switch (address_ >> 4) {
                case 3:
                    writeEnabled_ = true;
                    break;  // EWEN
                case 0:
                    writeEnabled_ = false;
                    break;  // EWDS
                case 2:     // ERAL
                    if (writeEnabled_) pending_ = Pending::ERASE_ALL;
                    break;
                case 1:  // WRAL
                    awaitingData_ = Pending::WRITE_ALL;
                    phase_ = Phase::DATA;
                    bits_ = 0;
                    data_ = 0;
                    break;
                default:
                    break;
            }
            break;
    }
}

}  // namespace sim
