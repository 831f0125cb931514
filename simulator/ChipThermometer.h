// A 1-Wire thermometer of the chip table (DS18B20, DS1822, DS18S20): DQ on
// P, external supply or parasite power. Reset and presence, ROM commands
// (READ, MATCH, SKIP, SEARCH, ALARM SEARCH), CONVERT T (93.75 to 750 ms by
// resolution, the DS18S20 always 750 ms; under parasite power only with the
// strong pull-up), READ/WRITE/COPY SCRATCHPAD, RECALL E2 and READ POWER
// SUPPLY, with standard-speed slot timing. The DS18S20 counts half degrees
// and leaves the finer part in COUNT_REMAIN and COUNT_PER_C (16); its
// scratchpad has no configuration register.
#ifndef BEXIL_SIM_CHIP_THERMOMETER_H
#define BEXIL_SIM_CHIP_THERMOMETER_H

#include <array>
#include <cstdint>

#include "Chip.h"

namespace sim {

class ChipThermometer : public Chip {
  public:
    ChipThermometer(const ChipOptions& options, uint32_t boxSerial);

    void OnPins(BusLevels levels, Nanoseconds now) override;

    // Datasheet CRC8 (x^8 + x^5 + x^4 + 1).
    static uint8_t Crc8(const uint8_t* data, std::size_t length);
    // The temperature register for a temperature at 12 bits.
    static uint16_t TemperatureWord(double celsius);

  private:
    enum class State { IDLE, ROM_COMMAND, MATCH_ROM, SEARCH, FUNCTION_COMMAND, RECEIVE, SEND, DONE };
    enum class Event { NONE, SAMPLE, RELEASE, PRESENCE_START, PRESENCE_END };

    bool SupplyUsable(int millivolts) const override;
    void OnPowerUp(Nanoseconds now) override;
    void OnFall(Nanoseconds now);
    void OnRise(Nanoseconds now);
    void OnEvent(BusLevels levels, Nanoseconds now);
    void BitReceived(bool bit, Nanoseconds now);
    void ByteReceived(uint8_t value, Nanoseconds now);
    void FunctionCommand(uint8_t value, Nanoseconds now);
    void Send(const uint8_t* data, int length);
    bool NextSendBit();
    void Schedule(Event event, Nanoseconds at);
    void FinishConversion();
    void UpdateScratchpadCrc();
    bool Converting(Nanoseconds now) const { return conversionEnd_ != NEVER && now < conversionEnd_; }
    Nanoseconds ConversionTime() const;
    bool AlarmCondition() const;
    // The bytes WRITE SCRATCHPAD takes and COPY SCRATCHPAD stores: TH, TL
    // and, on a chip of selectable resolution, the configuration.
    int SettingBytes() const { return facts_.countsHalfDegrees ? 2 : 3; }

    const ThermometerFacts& facts_;

    std::array<uint8_t, 8> rom_{};
    std::array<uint8_t, 9> scratchpad_{};
    PinMask previous_ = 0;
    Nanoseconds masterFall_ = NEVER;
    Event event_ = Event::NONE;
    Nanoseconds eventAt_ = NEVER;
    State afterSend_ = State::DONE;
    State state_ = State::IDLE;
    int bitCount_ = 0;
    unsigned shift_ = 0;
    // Bytes being sent, least significant bit first; after them the chip sends 1s.
    std::array<uint8_t, 9> sendBuffer_{};
    int sendLength_ = 0;
    int sendBit_ = 0;
    // What read slots return after a command without data (conversion, copy).
    enum class Slots { ONES, CONVERSION, POWER } slots_ = Slots::ONES;
    int receiveBytes_ = 0;
    uint8_t receiving_[3] = {};
    int received_ = 0;
    // SEARCH ROM: bit index and step (0 bit, 1 complement, 2 master's choice).
    int searchBit_ = 0;
    int searchStep_ = 0;
    Nanoseconds conversionEnd_ = NEVER;
    bool conversionNeedsStrongPullUp_ = false;
    Nanoseconds strongPullUpDeadline_ = NEVER;
    bool strongPullUpSeen_ = false;
};

}  // namespace sim

#endif
