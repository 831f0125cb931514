// A 24xx I2C EEPROM of the chip table: SDA on D, SCL on C, A0-A2 tied low,
// WP from the bench. Answers to control bytes 1010 B2 B1 B0 R/W: on a chip
// with one word-address byte the block-select bits it uses carry the address
// bits above that byte and the others are don't-care; on a chip with two the
// bits must match its address pins (000). A page write rolls over inside its
// page; the self-timed write cycle starts at STOP and the chip acknowledges
// nothing until it ends; random and sequential reads roll over from the last
// address to 0. 400 kHz at most, 2.5 V to 5.5 V.
#ifndef BEXIL_SIM_CHIP_I2C_EEPROM_H
#define BEXIL_SIM_CHIP_I2C_EEPROM_H

#include <vector>

#include "Chip.h"

namespace sim {

class ChipI2CEeprom : public Chip {
  public:
    explicit ChipI2CEeprom(const ChipOptions& options);

    void OnPins(BusLevels levels, Nanoseconds now) override;

  private:
    enum class Phase { IDLE, RECEIVE, RECEIVE_ACK, SEND, SEND_ACK };

    bool SupplyUsable(int millivolts) const override { return millivolts >= 2500 && millivolts <= 5500; }
    void OnPowerUp(Nanoseconds now) override;
    void OnPowerDown() override;
    void OnSclRise(bool sda, Nanoseconds now);
    void OnSclFall();
    bool AcceptControlByte(uint8_t value, Nanoseconds now);
    bool AcceptByte(uint8_t value, Nanoseconds now);
    void SendBit();
    void FinishWriteCycle();
    void ClearPage();

    const I2CEepromFacts& facts_;
    PinMask previous_ = 0;
    Phase phase_ = Phase::IDLE;
    int bits_ = 0;
    unsigned shift_ = 0;
    int byteIndex_ = 0;
    bool reading_ = false;
    bool masterAcknowledged_ = false;
    std::size_t address_ = 0;
    std::size_t block_ = 0;  // address bits from the control byte's block-select bits
    uint8_t sending_ = 0;
    bool fastClock_ = false;
    Nanoseconds lastRise_ = 0;
    Nanoseconds busyUntil_ = 0;
    // The page being written (one entry per byte of the page, -1 where
    // nothing came), committed when the write cycle ends.
    std::vector<int> pending_;
    std::size_t pendingPage_ = 0;
    bool writePending_ = false;
};

}  // namespace sim

#endif
