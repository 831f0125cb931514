// 93LC46B Microwire EEPROM, x16 (64 words): CS on P, CLK on C, DI on D, DO
// on I. Start bit and opcode, READ with the dummy 0 and sequential words,
// EWEN/EWDS (write-disabled after power-up), WRITE, ERASE, ERAL, WRAL with
// the self-timed write started by CS falling and READY/BUSY shown on DO when
// CS rises again. Clock up to 2 MHz (3 MHz from 4.5 V).
#ifndef BEXIL_SIM_CHIP_93LC46B_H
#define BEXIL_SIM_CHIP_93LC46B_H

#include "Chip.h"

namespace sim {

class Chip93LC46B : public Chip {
  public:
    explicit Chip93LC46B(const ChipOptions& options);

    void OnPins(BusLevels levels, Nanoseconds now) override;

  private:
    enum class Phase { WAIT_START, COMMAND, DATA, READ, DONE };
    enum class Pending { NONE, WRITE, ERASE, ERASE_ALL, WRITE_ALL };

    bool SupplyUsable(int millivolts) const override { return millivolts >= 2500 && millivolts <= 5500; }
    void OnPowerUp(Nanoseconds now) override;
    void OnClockRise(bool di, Nanoseconds now);
    void DecodeCommand();
    void StartWriteCycle(Nanoseconds now);
    void ShowStatus();
    void OutputBit(bool bit, bool tooFast);
    uint16_t Word(unsigned address) const;
    void StoreWord(unsigned address, uint16_t value);

    PinMask previous_ = 0;
    Phase phase_ = Phase::WAIT_START;
    int bits_ = 0;
    unsigned shift_ = 0;
    unsigned opcode_ = 0;
    unsigned address_ = 0;
    int readBit_ = 0;
    uint16_t readWord_ = 0;
    bool writeEnabled_ = false;
    Pending pending_ = Pending::NONE;
    uint16_t data_ = 0;
    Pending busyWith_ = Pending::NONE;
    unsigned busyAddress_ = 0;
    uint16_t busyData_ = 0;
    Nanoseconds busyUntil_ = 0;
    bool showingStatus_ = false;
    bool statusAfterWrite_ = false;
    Pending awaitingData_ = Pending::NONE;
    Nanoseconds lastRise_ = 0;
};

}  // namespace sim

#endif
