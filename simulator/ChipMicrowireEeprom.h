// A 93xx Microwire EEPROM of the chip table: CS on P, CLK on C, DI on D, DO
// on I, a C part's ORG pin (and PE, held high) from the bench. Start bit and
// opcode, READ with the dummy 0 and sequential words, EWEN/EWDS
// (write-disabled after power-up), WRITE, ERASE, ERAL, WRAL with the
// self-timed write started by CS falling and READY/BUSY shown on DO when CS
// rises again. Address bits above the memory are don't-care. Clock up to
// 2 MHz (3 MHz from 4.5 V), 2.5 V to 5.5 V.
#ifndef BEXIL_SIM_CHIP_MICROWIRE_EEPROM_H
#define BEXIL_SIM_CHIP_MICROWIRE_EEPROM_H

#include "Chip.h"

namespace sim {

class ChipMicrowireEeprom : public Chip {
  public:
    explicit ChipMicrowireEeprom(const ChipOptions& options);

    void OnPins(BusLevels levels, Nanoseconds now) override;

  private:
    enum class Phase { WAIT_START, COMMAND, DATA, READ, DONE };
    enum class Pending { NONE, WRITE, ERASE, ERASE_ALL, WRITE_ALL };

    bool SupplyUsable(int millivolts) const override { return millivolts >= 2500 && millivolts <= 5500; }
    void OnPowerUp(Nanoseconds now) override;
    void OnClockRise(bool di, Nanoseconds now);
    void DecodeCommand();
    void StartWriteCycle(Nanoseconds now);
    void FinishWriteCycle();
    void ShowStatus();
    void OutputBit(bool bit, bool tooFast);
    unsigned Word(unsigned address) const;
    void StoreWord(unsigned address, unsigned value);

    const MicrowireEepromFacts& facts_;
    const int dataBits_;     // 16 in the x16 organisation, 8 in the x8
    const int addressBits_;  // on the wire, after the opcode
    const unsigned words_;
    PinMask previous_ = 0;
    Phase phase_ = Phase::WAIT_START;
    int bits_ = 0;
    unsigned shift_ = 0;
    unsigned address_ = 0;
    int readBit_ = 0;
    unsigned readWord_ = 0;
    bool writeEnabled_ = false;
    Pending pending_ = Pending::NONE;
    unsigned data_ = 0;
    Pending busyWith_ = Pending::NONE;
    unsigned busyAddress_ = 0;
    unsigned busyData_ = 0;
    Nanoseconds busyUntil_ = 0;
    bool showingStatus_ = false;
    bool statusAfterWrite_ = false;
    Pending awaitingData_ = Pending::NONE;
    Nanoseconds lastRise_ = 0;
};

}  // namespace sim

#endif
