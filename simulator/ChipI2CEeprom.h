// 24LC02 I2C EEPROM (256 x 8): SDA on D, SCL on C, A0-A2 tied low, WP from
// the bench. Answers to control bytes 1010xxx R/W (the block bits are
// don't-care), 8-byte page write rolling over inside the page, self-timed
// write cycle started by STOP with no acknowledge until it ends, random and
// sequential reads wrapping from 0xFF to 0x00, 400 kHz at most.
#ifndef BEXIL_SIM_CHIP_24LC02_H
#define BEXIL_SIM_CHIP_24LC02_H

#include <array>

#include "Chip.h"

namespace sim {

class Chip24LC02 : public Chip {
  public:
    explicit Chip24LC02(const ChipOptions& options);

    void OnPins(BusLevels levels, Nanoseconds now) override;

  private:
    enum class Phase { IDLE, RECEIVE, RECEIVE_ACK, SEND, SEND_ACK };

    bool SupplyUsable(int millivolts) const override { return millivolts >= 2500 && millivolts <= 5500; }
    void OnPowerUp(Nanoseconds now) override;
    void OnPowerDown() override;
    void OnSclRise(bool sda, Nanoseconds now);
    void OnSclFall();
    bool AcceptByte(uint8_t value, Nanoseconds now);
    void SendBit();
    void FinishWriteCycle();

    PinMask previous_ = 0;
    Phase phase_ = Phase::IDLE;
    int bits_ = 0;
    unsigned shift_ = 0;
    int byteIndex_ = 0;
    bool reading_ = false;
    bool masterAcknowledged_ = false;
    uint8_t address_ = 0;
    uint8_t sending_ = 0;
    bool fastClock_ = false;
    Nanoseconds lastRise_ = 0;
    Nanoseconds busyUntil_ = 0;
    // The page being written, committed when the write cycle ends.
    std::array<int, 256> pending_{};
    bool writePending_ = false;
};

}  // namespace sim

#endif
