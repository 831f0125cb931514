// A 25-series SPI NOR flash of the chip table (the M25P80, a W25Q64, ...):
// S# on P, C on C, D (DQ0) on D, Q (DQ1) on I. READ (at the chip's READ
// clock), FAST_READ, RDID, RES, RDSR, WRSR, WREN, WRDI, PP, the sector erase
// (0xD8), the small-sector erase (0x20) where the chip has one, BE (0xC7, and
// 0x60 where the chip takes it) and DP with their busy times; any other
// opcode is ignored. Writes need WEL and end on a byte boundary; reads wrap
// at the end of the memory. The BP bits protect the top of the memory from
// PP and the sector erases (any of them BE); W# low (write_protect) with SRWD
// set refuses WRSR.
#ifndef BEXIL_SIM_CHIP_SPI_FLASH_H
#define BEXIL_SIM_CHIP_SPI_FLASH_H

#include <vector>

#include "Chip.h"

namespace sim {

class ChipSpiFlash : public Chip {
  public:
    explicit ChipSpiFlash(const ChipOptions& options);

    void OnPins(BusLevels levels, Nanoseconds now) override;
    // Whole bytes of a READ or FAST_READ at a clock the chip allows.
    int ClockBytesIn(BusLevels levels, PinMask input, Nanoseconds now, Nanoseconds firstHalf,
                     Nanoseconds period, uint8_t* sampled, int count) override;
    // Whole bytes of a command or its data (ChipSpiFlashClockBytesOut.cpp).
    int ClockBytesOut(BusLevels levels, Nanoseconds now, Nanoseconds firstHalf, Nanoseconds period,
                      const uint8_t* values, int count) override;

  private:
    enum class Output { NONE, DATA, STATUS, IDENTIFICATION, SIGNATURE };

    bool SupplyUsable(int millivolts) const override {
        return millivolts >= facts_.lowestMillivolts && millivolts <= facts_.highestMillivolts;
    }
    void OnPowerUp(Nanoseconds now) override;
    void Select();
    void Deselect(Nanoseconds now);
    void ByteIn(uint8_t value, Nanoseconds now);
    Nanoseconds MinimumPeriod() const;
    void StartOutput(Output source);
    uint8_t NextOutputByte();
    uint8_t Status(Nanoseconds now) const;
    bool Busy(Nanoseconds now) const { return now < busyUntil_; }
    bool Protected(uint32_t address) const;
    bool AnyProtected() const { return (statusBits_ & facts_.protectBits) != 0; }
    void StartBusy(Nanoseconds now, Nanoseconds duration);
    Nanoseconds EraseTime(long typicalMicroseconds) const;
    // Erases `size` bytes from the start of the block holding the address.
    void EraseBlock(std::size_t size, long typicalMicroseconds, Nanoseconds now);
    uint32_t AddressMask() const { return static_cast<uint32_t>(facts_.size - 1); }

    const SpiFlashFacts& facts_;
    PinMask previous_ = 0;
    bool selected_ = false;
    bool ignoring_ = false;
    int bitCount_ = 0;
    unsigned shiftIn_ = 0;
    int byteCount_ = 0;
    uint8_t opcode_ = 0;
    uint32_t address_ = 0;
    Output output_ = Output::NONE;
    uint8_t outByte_ = 0;
    int outBit_ = 0;
    int outIndex_ = 0;
    Nanoseconds lastRise_ = 0;
    bool tooFast_ = false;
    bool deepPowerDown_ = false;
    bool writeEnabled_ = false;
    uint8_t statusBits_ = 0;  // SRWD and BP2-BP0 as written
    uint8_t newStatus_ = 0;
    Nanoseconds busyUntil_ = 0;
    std::vector<uint8_t> page_;
    std::vector<bool> pageUsed_;
    int pageBytes_ = 0;
};

}  // namespace sim

#endif
