/*
 * Steps a Microwire EEPROM through its serial protocol as the pins change. OnPins acts on CS edges
 * and, while CS is high, hands DI to OnClockRise on each CLK rise; DecodeCommand then picks the
 * phase that follows the address bits. A write or erase command first waits in pending_, and CS
 * falling moves it to busyWith_ with its address and data. The memory changes only when a later
 * OnPins call finds the busy time over and runs FinishWriteCycle.
 */
#include "ChipMicrowireEeprom.h"

#include "BusCommandCodes.h"

namespace sim {

namespace {
constexpr PinMask CS = PIN_P;
constexpr PinMask CLK = PIN_C;
constexpr PinMask DI = PIN_D;
constexpr PinMask DO = PIN_I;

// A table row with a fixed word size decides alone; orgHigh counts only for ORG_PIN. The
// microwireEeprom pointer must be set, as it is dereferenced without a check.
bool HoldsWords(const ChipOptions& options) {
    switch (options.microwireEeprom->wordSize) {
        case MicrowireWordSize::X8:
            return false;
        case MicrowireWordSize::X16:
            return true;
        case MicrowireWordSize::ORG_PIN:
            break;
    }
    return options.orgHigh;
}
}  // namespace

// The chip keeps a reference to the table row, which must outlive it. words_ needs dataBits_
// first: 128 bytes give 128 * 8 / 16 = 64 words in x16, or 128 in x8.
ChipMicrowireEeprom::ChipMicrowireEeprom(const ChipOptions& options)
    : Chip(options),
      facts_(*options.microwireEeprom),
      dataBits_(HoldsWords(options) ? 16 : 8),
      addressBits_(HoldsWords(options) ? facts_.addressBitsX16 : facts_.addressBitsX8),
      words_(static_cast<unsigned>(facts_.bytes * 8 / static_cast<std::size_t>(dataBits_))) {}

// A write cycle cut short by power loss is dropped here without touching the memory. With
// previous_ at 0, a CS already high counts as a rising edge in the next OnPins.
void ChipMicrowireEeprom::OnPowerUp(Nanoseconds now) {
    Release();
    previous_ = 0;
    phase_ = Phase::WAIT_START;
    writeEnabled_ = false;
    pending_ = busyWith_ = Pending::NONE;
    busyUntil_ = now;
    showingStatus_ = statusAfterWrite_ = false;
    nextEvent_ = NEVER;
}

// In x16 the low byte sits at the even address: 0x34 at 2 and 0x12 at 3 read as word 1 = 0x1234.
// StoreWord must keep the same order.
unsigned ChipMicrowireEeprom::Word(unsigned address) const {
    if (dataBits_ == 8) return ReadMemory(address);
    return ReadMemory(2 * address) | (ReadMemory(2 * address + 1) << 8);
}

void ChipMicrowireEeprom::StoreWord(unsigned address, unsigned value) {
    if (dataBits_ == 8) return WriteMemory(address, static_cast<uint8_t>(value));
    WriteMemory(2 * address, static_cast<uint8_t>(value));
    WriteMemory(2 * address + 1, static_cast<uint8_t>(value >> 8));
}

void ChipMicrowireEeprom::FinishWriteCycle() {
    const unsigned erased = (1u << dataBits_) - 1;
    switch (busyWith_) {
        case Pending::WRITE:
            StoreWord(busyAddress_, busyData_);
            break;
        case Pending::ERASE:
            StoreWord(busyAddress_, erased);
            break;
        case Pending::ERASE_ALL:
            for (unsigned a = 0; a < words_; ++a) StoreWord(a, erased);
            break;
        case Pending::WRITE_ALL:
            for (unsigned a = 0; a < words_; ++a) StoreWord(a, busyData_);
            break;
        case Pending::NONE:
            break;
    }
}

void ChipMicrowireEeprom::OnPins(BusLevels levels, Nanoseconds now) {
    // This comes before the edge handling, so a CS rise or start bit arriving just as the cycle
    // ends already finds the chip ready.
    if (busyWith_ != Pending::NONE && now >= busyUntil_) {
        FinishWriteCycle();
        busyWith_ = Pending::NONE;
        nextEvent_ = NEVER;
        if (showingStatus_) Drive(DO, true);
    }
    const PinMask changed = static_cast<PinMask>(levels.high ^ previous_);
    previous_ = levels.high;
    if (!changed) return;
    const bool cs = levels.high & CS;
    // A CS edge uses up the whole call: a CLK edge in the same call is not clocked in.
    if (changed & CS) {
        if (!cs) {
            Float(DO);
            showingStatus_ = false;
            // pending_ is set only once a command is complete, so CS falling in the middle of the
            // data writes nothing.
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

void ChipMicrowireEeprom::ShowStatus() {
    // Only after a write command does DO tell READY (1) or BUSY (0); otherwise it floats.
    if (!statusAfterWrite_) return;
    showingStatus_ = true;
    Drive(DO, busyWith_ == Pending::NONE);
}

void ChipMicrowireEeprom::StartWriteCycle(Nanoseconds now) {
    const long microseconds = pending_ == Pending::WRITE_ALL   ? facts_.writeAllMicroseconds
                              : pending_ == Pending::ERASE_ALL ? facts_.eraseAllMicroseconds
                                                               : facts_.writeCycleMicroseconds;
    Nanoseconds duration = static_cast<Nanoseconds>(microseconds) * MICROSECOND;
    // A positive bench setting replaces all three table times, those for ERAL and WRAL included.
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

void ChipMicrowireEeprom::OutputBit(bool bit, bool tooFast) {
    Drive(DO, tooFast ? GarbageBit() : bit);
}

void ChipMicrowireEeprom::OnClockRise(bool di, Nanoseconds now) {
    // Rises 400 ns apart are fine at 5000 mV but too fast at 3300 mV. Too fast a clock spoils only
    // the bits sent on DO; DI is still taken as it stands.
    const Nanoseconds minimumPeriod = SupplyMillivolts() >= 4500 ? 333 : 500;
    const bool tooFast = now - lastRise_ < minimumPeriod;
    lastRise_ = now;
    switch (phase_) {
        case Phase::WAIT_START:
            if (!di) return;  // leading zeros before the start bit are ignored
            if (showingStatus_) Float(DO);
            showingStatus_ = statusAfterWrite_ = false;
            pending_ = Pending::NONE;
            // A command begun during a write cycle goes straight to DONE and is ignored until CS
            // falls, so it cannot disturb the running write.
            phase_ = busyWith_ == Pending::NONE ? Phase::COMMAND : Phase::DONE;
            bits_ = 0;
            shift_ = 0;
            return;
        case Phase::COMMAND:
            shift_ = (shift_ << 1) | (di ? 1u : 0u);
            if (++bits_ == MicrowireCode::OPCODE_BITS + addressBits_) DecodeCommand();
            if (phase_ == Phase::READ) OutputBit(false, tooFast);  // the dummy 0, with the A0 clock
            return;
        case Phase::DATA:
            data_ = (data_ << 1) | (di ? 1u : 0u);
            if (++bits_ == dataBits_) {
                phase_ = Phase::DONE;
                // While write-disabled, the data bits are still counted but nothing is left for CS
                // falling to start.
                if (writeEnabled_) pending_ = awaitingData_;
            }
            return;
        case Phase::READ:
            // The next word is fetched only when a further clock asks for it; with 64 words,
            // address 63 is followed by 0.
            if (readBit_ == dataBits_) {
                address_ = (address_ + 1) % words_;
                readWord_ = Word(address_);
                readBit_ = 0;
            }
            OutputBit(((readWord_ >> (dataBits_ - 1 - readBit_)) & 1u) != 0, tooFast);
            ++readBit_;
            return;
        case Phase::DONE:
            // Extra clocks after a complete write command cancel it.
            pending_ = Pending::NONE;
            return;
    }
}

// Runs on the clock of the last address bit, with the opcode in shift_ above the address field.
// With 64 words, a field of 70 selects word 6.
void ChipMicrowireEeprom::DecodeCommand() {
    const unsigned opcode = (shift_ >> addressBits_) & ((1u << MicrowireCode::OPCODE_BITS) - 1);
    const unsigned field = shift_ & ((1u << addressBits_) - 1);
    // Address bits above the memory are don't-care.
    address_ = field % words_;
    phase_ = Phase::DONE;
    switch (opcode) {
        case MicrowireCode::READ:
            phase_ = Phase::READ;
            readWord_ = Word(address_);
            readBit_ = 0;
            break;
        case MicrowireCode::WRITE:
            // WRITE and WRAL share the DATA phase; awaitingData_ remembers which one to make
            // pending after the last data bit.
            awaitingData_ = Pending::WRITE;
            phase_ = Phase::DATA;
            bits_ = 0;
            data_ = 0;
            break;
        case MicrowireCode::ERASE:
            if (writeEnabled_) pending_ = Pending::ERASE;
            break;
        // With 6 address bits, a field of 110000 is shifted right by 4, leaving 3 to compare.
        default:  // EXTENDED
            // The two bits after the opcode tell these apart; the rest are don't-care.
            switch (field >> (addressBits_ - MicrowireCode::EXTENDED_BITS)) {
                case MicrowireCode::EWEN:
                    writeEnabled_ = true;
                    break;
                case MicrowireCode::EWDS:
                    writeEnabled_ = false;
                    break;
                case MicrowireCode::ERAL:
                    if (writeEnabled_) pending_ = Pending::ERASE_ALL;
                    break;
                case MicrowireCode::WRAL:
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
