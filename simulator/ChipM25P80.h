// M25P80 SPI flash (1 MiB): S# on P, C on C, D (DQ0) on D, Q (DQ1) on I.
// READ (20 MHz at most), FAST_READ, RDID, RES, RDSR, WRSR, WREN, WRDI, PP,
// SE, BE and DP with their busy times; writes need WEL and end on a byte
// boundary; reads wrap at the end of the memory. BP2-BP0 protect the top
// sectors from PP and SE (any of them BE); W# low (write_protect) with SRWD
// set refuses WRSR.
#ifndef BEXIL_SIM_CHIP_M25P80_H
#define BEXIL_SIM_CHIP_M25P80_H

#include <array>

#include "Chip.h"

namespace sim {

class ChipM25P80 : public Chip {
  public:
    explicit ChipM25P80(const ChipOptions& options);

    void OnPins(BusLevels levels, Nanoseconds now) override;
    // Whole bytes of a READ or FAST_READ at a clock the chip allows.
    int ClockBytesIn(BusLevels levels, PinMask input, Nanoseconds now, Nanoseconds firstHalf,
                     Nanoseconds period, uint8_t* sampled, int count) override;
    // Whole bytes of a command or its data (ChipM25P80ClockBytesOut.cpp).
    int ClockBytesOut(BusLevels levels, Nanoseconds now, Nanoseconds firstHalf, Nanoseconds period,
                      const uint8_t* values, int count) override;

  private:
    enum class Output { NONE, DATA, STATUS, IDENTIFICATION, SIGNATURE };

    bool SupplyUsable(int millivolts) const override { return millivolts >= 2700 && millivolts <= 3600; }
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
    void StartBusy(Nanoseconds now, Nanoseconds duration);
    Nanoseconds EraseTime(Nanoseconds typical) const;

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
    std::array<uint8_t, 256> page_{};
    std::array<bool, 256> pageUsed_{};
    int pageBytes_ = 0;
};

}  // namespace sim

#endif
