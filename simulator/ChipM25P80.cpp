#include "ChipM25P80.h"

#include <algorithm>

#include "BitOrder.h"

namespace sim {

namespace {
constexpr PinMask S = PIN_P;
constexpr PinMask CLOCK = PIN_C;
constexpr PinMask D = PIN_D;
constexpr PinMask Q = PIN_I;
constexpr uint32_t SIZE = 1u << 20;
constexpr uint32_t SECTOR = 1u << 16;
constexpr Nanoseconds READ_MINIMUM_PERIOD = 50;   // 20 MHz for READ
constexpr Nanoseconds OTHER_MINIMUM_PERIOD = 25;  // 40 MHz for everything else
constexpr Nanoseconds PAGE_PROGRAM = 640 * MICROSECOND;
constexpr Nanoseconds SECTOR_ERASE = 600 * MILLISECOND;
constexpr Nanoseconds BULK_ERASE = 8000 * MILLISECOND;
constexpr Nanoseconds WRITE_STATUS = 5 * MILLISECOND;
constexpr std::array<uint8_t, 3> IDENTIFICATION = {0x20, 0x20, 0x14};
constexpr uint8_t SIGNATURE = 0x13;
constexpr uint8_t STATUS_WRITABLE = 0x9C;  // SRWD and BP2-BP0
constexpr uint8_t SRWD = 0x80;

enum Opcode : uint8_t {
    WREN = 0x06,
    WRDI = 0x04,
    RDID = 0x9F,
    RDSR = 0x05,
    WRSR = 0x01,
    READ = 0x03,
    FAST_READ = 0x0B,
    PP = 0x02,
    SE = 0xD8,
    BE = 0xC7,
    DP = 0xB9,
    RES = 0xAB,
};
}  // namespace

// The status register's SRWD and BP bits are non-volatile: the bench sets them.
ChipM25P80::ChipM25P80(const ChipOptions& options)
    : Chip(options), statusBits_(static_cast<uint8_t>(options.statusRegister & STATUS_WRITABLE)) {}

Nanoseconds ChipM25P80::EraseTime(Nanoseconds typical) const {
    return Options().eraseCycleMicroseconds > 0
               ? static_cast<Nanoseconds>(Options().eraseCycleMicroseconds) * MICROSECOND
               : typical;
}

void ChipM25P80::OnPowerUp(Nanoseconds now) {
    Release();
    previous_ = S;
    selected_ = false;
    deepPowerDown_ = false;
    writeEnabled_ = false;
    busyUntil_ = now;
    nextEvent_ = NEVER;
}

void ChipM25P80::OnPins(BusLevels levels, Nanoseconds now) {
    const PinMask changed = static_cast<PinMask>(levels.high ^ previous_);
    previous_ = levels.high;
    if (changed & S) {
        if (levels.high & S) {
            Deselect(now);
        } else {
            Select();
        }
        return;
    }
    if (!selected_ || !(changed & CLOCK)) return;
    if (levels.high & CLOCK) {
        tooFast_ = now - lastRise_ < MinimumPeriod();
        lastRise_ = now;
        if (ignoring_) return;
        shiftIn_ = (shiftIn_ << 1) | ((levels.high & D) ? 1u : 0u);
        if (++bitCount_ == 8) {
            bitCount_ = 0;
            ByteIn(static_cast<uint8_t>(shiftIn_), now);
        }
    } else if (output_ != Output::NONE) {
        // Data leave on the falling edge, to be sampled on the next rising one.
        const bool bit = tooFast_ ? GarbageBit() : ((outByte_ >> (7 - outBit_)) & 1u) != 0;
        Drive(Q, bit);
        if (++outBit_ == 8) {
            outBit_ = 0;
            outByte_ = NextOutputByte();
        }
    }
}

Nanoseconds ChipM25P80::MinimumPeriod() const {
    return opcode_ == READ ? READ_MINIMUM_PERIOD : OTHER_MINIMUM_PERIOD;
}

int ChipM25P80::ClockBytesIn(BusLevels levels, PinMask input, Nanoseconds now, Nanoseconds firstHalf,
                             Nanoseconds period, uint8_t* sampled, int count) {
    // Only in the middle of the data of a read, on a byte boundary, with Q
    // showing the first bit of a byte since the last falling edge, and with
    // every rising edge slow enough for the chip.
    if (input != Q || levels.high != previous_ || !selected_ || ignoring_ || output_ != Output::DATA ||
        bitCount_ != 0 || outBit_ != 1) {
        return 0;
    }
    const Nanoseconds firstRise = now + firstHalf;
    if (period < MinimumPeriod() || firstRise - lastRise_ < MinimumPeriod()) return 0;

    // Each byte's first sample is what Q shows; its falling edges put out the
    // rest of the byte, most significant bit first, and the last one shows
    // the next byte's first bit, from the next address. The rising edges
    // shift D in.
    const unsigned in = (levels.high & D) ? 0xFFu : 0u;
    bool first = (levels.high & Q) != 0;
    for (int i = 0; i < count; ++i) {
        sampled[i] = static_cast<uint8_t>((reversedBytes[outByte_] & 0xFEu) | (first ? 1u : 0u));
        outByte_ = ReadMemory(address_);
        address_ = (address_ + 1) & (SIZE - 1);
        first = (outByte_ & 0x80u) != 0;
    }
    // Past the command and address a byte shifted in only counts.
    byteCount_ += count;
    // The shift register has room for four bytes: older ones have left it.
    for (int i = 0; i < std::min(count, 4); ++i) shiftIn_ = (shiftIn_ << 8) | in;
    lastRise_ = firstRise + (8 * static_cast<Nanoseconds>(count) - 1) * period;
    tooFast_ = false;
    Drive(Q, first);
    previous_ = static_cast<PinMask>((levels.high & ~Q) | (first ? Q : 0));
    return count;
}

void ChipM25P80::Select() {
    selected_ = true;
    ignoring_ = false;
    bitCount_ = 0;
    byteCount_ = 0;
    opcode_ = 0;
    output_ = Output::NONE;
    lastRise_ = 0;
}

void ChipM25P80::StartOutput(Output source) {
    output_ = source;
    outIndex_ = 0;
    outBit_ = 0;
    outByte_ = NextOutputByte();
}

uint8_t ChipM25P80::NextOutputByte() {
    switch (output_) {
        case Output::DATA: {
            const uint8_t value = ReadMemory(address_);
            address_ = (address_ + 1) & (SIZE - 1);
            return value;
        }
        case Output::STATUS:
            return Status(lastRise_);
        case Output::IDENTIFICATION: {
            const int index = outIndex_++;
            return index < 3 ? IDENTIFICATION[static_cast<std::size_t>(index)] : 0x00;
        }
        case Output::SIGNATURE:
            return SIGNATURE;
        case Output::NONE:
            break;
    }
    return 0xFF;
}

uint8_t ChipM25P80::Status(Nanoseconds now) const {
    const bool busy = Busy(now);
    // WEL reads 1 until the write it enabled has finished.
    return static_cast<uint8_t>(statusBits_ | ((writeEnabled_ || busy) ? 0x02 : 0) | (busy ? 0x01 : 0));
}

bool ChipM25P80::Protected(uint32_t address) const {
    const int bp = (statusBits_ >> 2) & 7;
    if (bp == 0) return false;
    if (bp >= 5) return true;
    const uint32_t protectedSectors = 1u << (bp - 1);
    return address / SECTOR >= 16 - protectedSectors;
}

void ChipM25P80::StartBusy(Nanoseconds now, Nanoseconds duration) {
    writeEnabled_ = false;
    busyUntil_ = now + duration;
}

void ChipM25P80::ByteIn(uint8_t value, Nanoseconds now) {
    ++byteCount_;
    if (byteCount_ == 1) {
        opcode_ = value;
        if (deepPowerDown_ && value != RES) return void(ignoring_ = true);
        if (Busy(now) && value != RDSR) return void(ignoring_ = true);
        switch (value) {
            case RDSR:
                StartOutput(Output::STATUS);
                break;
            case RDID:
                StartOutput(Output::IDENTIFICATION);
                break;
            case PP:
                page_.fill(0xFF);
                pageUsed_.fill(false);
                pageBytes_ = 0;
                address_ = 0;
                break;
            case READ:
            case FAST_READ:
            case SE:
            case WRSR:
            case RES:
            case WREN:
            case WRDI:
            case BE:
            case DP:
                address_ = 0;
                break;
            default:
                ignoring_ = true;
                break;
        }
        return;
    }
    switch (opcode_) {
        case READ:
        case FAST_READ:
        case PP:
        case SE:
            if (byteCount_ <= 4) {
                address_ = ((address_ << 8) | value) & (SIZE - 1);
                if (byteCount_ == 4 && opcode_ == READ) StartOutput(Output::DATA);
            } else if (opcode_ == FAST_READ && byteCount_ == 5) {
                StartOutput(Output::DATA);  // after the dummy byte
            } else if (opcode_ == PP) {
                // Past the page end the data wrap round inside the page.
                const std::size_t offset = (address_ + static_cast<uint32_t>(pageBytes_++)) & 0xFF;
                page_[offset] = value;
                pageUsed_[offset] = true;
            }
            break;
        case WRSR:
            if (byteCount_ == 2) newStatus_ = value;
            break;
        case RES:
            if (byteCount_ == 4) StartOutput(Output::SIGNATURE);
            break;
        default:
            break;
    }
}

void ChipM25P80::Deselect(Nanoseconds now) {
    selected_ = false;
    output_ = Output::NONE;
    Float(Q);
    if (opcode_ == RES && byteCount_ >= 1) deepPowerDown_ = false;
    if (ignoring_ || bitCount_ != 0 || byteCount_ == 0) return;  // writes need a byte boundary
    const uint32_t pageBase = address_ & ~0xFFu;
    switch (opcode_) {
        case WREN:
            if (byteCount_ == 1) writeEnabled_ = true;
            break;
        case WRDI:
            if (byteCount_ == 1) writeEnabled_ = false;
            break;
        case DP:
            if (byteCount_ == 1) deepPowerDown_ = true;
            break;
        case PP:
            if (!writeEnabled_ || byteCount_ < 5 || Protected(address_)) break;
            for (std::size_t i = 0; i < page_.size(); ++i) {
                // Programming only clears bits.
                if (pageUsed_[i]) WriteMemory(pageBase + i, ReadMemory(pageBase + i) & page_[i]);
            }
            StartBusy(now, Options().writeCycleMicroseconds > 0
                               ? static_cast<Nanoseconds>(Options().writeCycleMicroseconds) * MICROSECOND
                               : PAGE_PROGRAM);
            break;
        case SE:
            if (!writeEnabled_ || byteCount_ != 4 || Protected(address_)) break;
            for (uint32_t a = address_ & ~(SECTOR - 1); a < (address_ & ~(SECTOR - 1)) + SECTOR; ++a) {
                WriteMemory(a, 0xFF);
            }
            StartBusy(now, EraseTime(SECTOR_ERASE));
            break;
        case BE:
            if (!writeEnabled_ || byteCount_ != 1 || ((statusBits_ >> 2) & 7) != 0) break;
            for (uint32_t a = 0; a < SIZE; ++a) WriteMemory(a, 0xFF);
            StartBusy(now, EraseTime(BULK_ERASE));
            break;
        case WRSR:
            if (!writeEnabled_ || byteCount_ != 2) break;
            // W# low with SRWD set: the hardware protected mode refuses it.
            if ((statusBits_ & SRWD) && Options().writeProtect) break;
            statusBits_ = newStatus_ & STATUS_WRITABLE;
            StartBusy(now, WRITE_STATUS);
            break;
        default:
            break;
    }
}

}  // namespace sim
