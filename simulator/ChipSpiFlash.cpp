#include "ChipSpiFlash.h"

#include <algorithm>

#include "BitOrder.h"
#include "BusCommandCodes.h"

namespace sim {

namespace {
constexpr PinMask S = PIN_P;
constexpr PinMask CLOCK = PIN_C;
constexpr PinMask D = PIN_D;
constexpr PinMask Q = PIN_I;
constexpr Nanoseconds WRITE_STATUS = 5 * MILLISECOND;
using namespace SpiFlashOpcode;
}  // namespace

// The status register's SRWD and BP bits are non-volatile: the bench sets them.
ChipSpiFlash::ChipSpiFlash(const ChipOptions& options)
    : Chip(options),
      facts_(*options.spiFlash),
      statusBits_(
          static_cast<uint8_t>(options.statusRegister & (STATUS_SRWD | options.spiFlash->protectBits))),
      page_(options.spiFlash->pageSize),
      pageUsed_(options.spiFlash->pageSize) {}

Nanoseconds ChipSpiFlash::EraseTime(long typicalMicroseconds) const {
    const long microseconds =
        Options().eraseCycleMicroseconds > 0 ? Options().eraseCycleMicroseconds : typicalMicroseconds;
    return static_cast<Nanoseconds>(microseconds) * MICROSECOND;
}

void ChipSpiFlash::EraseBlock(std::size_t size, long typicalMicroseconds, Nanoseconds now) {
    const std::size_t start = address_ & ~(size - 1);
    for (std::size_t a = start; a < start + size; ++a) WriteMemory(a, 0xFF);
    StartBusy(now, EraseTime(typicalMicroseconds));
}

void ChipSpiFlash::OnPowerUp(Nanoseconds now) {
    Release();
    previous_ = S;
    selected_ = false;
    deepPowerDown_ = false;
    writeEnabled_ = false;
    busyUntil_ = now;
    nextEvent_ = NEVER;
}

void ChipSpiFlash::OnPins(BusLevels levels, Nanoseconds now) {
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

Nanoseconds ChipSpiFlash::MinimumPeriod() const {
    return static_cast<Nanoseconds>(opcode_ == READ ? facts_.readMinimumPeriodNs
                                                    : facts_.otherMinimumPeriodNs);
}

int ChipSpiFlash::ClockBytesIn(BusLevels levels, PinMask input, Nanoseconds now, Nanoseconds firstHalf,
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
    // the next byte's first bit, from the next address. So after the first
    // byte every sample is a memory byte mirrored, from the address where
    // the byte before it stood. The rising edges shift D in.
    const unsigned in = (levels.high & D) ? 0xFFu : 0u;
    sampled[0] = static_cast<uint8_t>((reversedBytes[outByte_] & 0xFEu) | ((levels.high & Q) ? 1u : 0u));
    const auto mirrored = [](uint8_t value) { return ReverseBits(value); };
    const std::size_t size = MemorySize();
    std::size_t address = address_;
    for (std::size_t done = 1; done < static_cast<std::size_t>(count);) {
        // Up to the end of the memory, where a read wraps round.
        const std::size_t run = std::min(static_cast<std::size_t>(count) - done, size - address);
        ReadMemoryRun(address, run, sampled + done, mirrored);
        done += run;
        address = (address + run) & AddressMask();
    }
    // The last byte's falling edges have begun the one at the address after it.
    outByte_ = ReadMemory(address);
    address_ = (static_cast<uint32_t>(address) + 1) & AddressMask();
    const bool first = (outByte_ & 0x80u) != 0;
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

void ChipSpiFlash::Select() {
    selected_ = true;
    ignoring_ = false;
    bitCount_ = 0;
    byteCount_ = 0;
    opcode_ = 0;
    output_ = Output::NONE;
    lastRise_ = 0;
}

void ChipSpiFlash::StartOutput(Output source) {
    output_ = source;
    outIndex_ = 0;
    outBit_ = 0;
    outByte_ = NextOutputByte();
}

uint8_t ChipSpiFlash::NextOutputByte() {
    switch (output_) {
        case Output::DATA: {
            const uint8_t value = ReadMemory(address_);
            address_ = (address_ + 1) & AddressMask();
            return value;
        }
        case Output::STATUS:
            return Status(lastRise_);
        case Output::IDENTIFICATION: {
            const int index = outIndex_++;
            return index < 3 ? facts_.identification[static_cast<std::size_t>(index)] : 0x00;
        }
        case Output::SIGNATURE:
            return facts_.signature;
        case Output::NONE:
            break;
    }
    return 0xFF;
}

uint8_t ChipSpiFlash::Status(Nanoseconds now) const {
    const bool busy = Busy(now);
    // WEL reads 1 until the write it enabled has finished.
    return static_cast<uint8_t>(statusBits_ | ((writeEnabled_ || busy) ? STATUS_WEL : 0) |
                                (busy ? STATUS_WIP : 0));
}

bool ChipSpiFlash::Protected(uint32_t address) const {
    unsigned bp = statusBits_ & facts_.protectBits;
    for (unsigned mask = facts_.protectBits; mask != 0 && !(mask & 1u); mask >>= 1) bp >>= 1;
    if (bp == 0) return false;
    std::size_t area = facts_.smallestProtected;
    for (unsigned step = 1; step < bp && area < facts_.size; ++step) area *= 2;
    return area >= facts_.size || address >= facts_.size - area;
}

void ChipSpiFlash::StartBusy(Nanoseconds now, Nanoseconds duration) {
    writeEnabled_ = false;
    busyUntil_ = now + duration;
}

void ChipSpiFlash::ByteIn(uint8_t value, Nanoseconds now) {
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
                std::fill(page_.begin(), page_.end(), 0xFF);
                std::fill(pageUsed_.begin(), pageUsed_.end(), false);
                pageBytes_ = 0;
                address_ = 0;
                break;
            case SSE:
                // A chip without small sectors does not know the opcode.
                if (facts_.smallSectorSize == 0) return void(ignoring_ = true);
                address_ = 0;
                break;
            case CE:
                if (!facts_.chipErase60) return void(ignoring_ = true);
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
        case SSE:
            if (byteCount_ <= 4) {
                address_ = ((address_ << 8) | value) & AddressMask();
                if (byteCount_ == 4 && opcode_ == READ) StartOutput(Output::DATA);
            } else if (opcode_ == FAST_READ && byteCount_ == 5) {
                StartOutput(Output::DATA);  // after the dummy byte
            } else if (opcode_ == PP) {
                // Past the page end the data wrap round inside the page.
                const std::size_t offset =
                    (address_ + static_cast<uint32_t>(pageBytes_++)) & (facts_.pageSize - 1);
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

void ChipSpiFlash::Deselect(Nanoseconds now) {
    selected_ = false;
    output_ = Output::NONE;
    Float(Q);
    if (opcode_ == RES && byteCount_ >= 1) deepPowerDown_ = false;
    if (ignoring_ || bitCount_ != 0 || byteCount_ == 0) return;  // writes need a byte boundary
    const std::size_t pageBase = address_ & ~(facts_.pageSize - 1);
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
            StartBusy(now, static_cast<Nanoseconds>(Options().writeCycleMicroseconds > 0
                                                        ? Options().writeCycleMicroseconds
                                                        : facts_.pageProgramMicroseconds) *
                               MICROSECOND);
            break;
        case SE:
            if (!writeEnabled_ || byteCount_ != 4 || Protected(address_)) break;
            EraseBlock(facts_.sectorSize, facts_.sectorEraseMicroseconds, now);
            break;
        case SSE:
            if (!writeEnabled_ || byteCount_ != 4 || Protected(address_)) break;
            EraseBlock(facts_.smallSectorSize, facts_.smallSectorEraseMicroseconds, now);
            break;
        case BE:
        case CE:
            if (!writeEnabled_ || byteCount_ != 1 || AnyProtected()) break;
            address_ = 0;
            EraseBlock(facts_.size, facts_.chipEraseMicroseconds, now);
            break;
        case WRSR:
            if (!writeEnabled_ || byteCount_ != 2) break;
            // W# low with SRWD set: the hardware protected mode refuses it.
            if ((statusBits_ & STATUS_SRWD) && Options().writeProtect) break;
            statusBits_ = static_cast<uint8_t>(newStatus_ & (STATUS_SRWD | facts_.protectBits));
            StartBusy(now, WRITE_STATUS);
            break;
        default:
            break;
    }
}

}  // namespace sim
