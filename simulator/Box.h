// One programmer box: its pins, supplies, LED, GO button and bus engines,
// and the chip wired to it. The answer queue and the session rules (open,
// answer mode, fatal state) belong to the Simulator; the box carries out
// commands and says what they answered.
#ifndef BEXIL_SIM_BOX_H
#define BEXIL_SIM_BOX_H

#include <cstdint>
#include <memory>
#include <string>

#include "AnswerCode.h"
#include "BenchConfig.h"
#include "BoxLock.h"
#include "Chip.h"
#include "I2CEngine.h"
#include "OneWireEngine.h"
#include "PinBus.h"
#include "ShiftEngine.h"
#include "VirtualClock.h"

namespace sim {

class VcdTrace;

class Box {
  public:
    Box(const BoxConfig& config, const std::string& benchIdentity, VirtualClock& clock);
    ~Box();
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    // Loads the chip image; false with a message when the file is unusable.
    bool LoadImage(std::string& error);
    // Writes the chip image back when it changed; errors go to standard error.
    void SaveImage();

    uint32_t Serial() const { return config_.serial; }
    bool Vanished() const { return vanished_; }
    // Counts one answer; true when the bench's unplug fault strikes now.
    bool CountAnswer();
    // How many more answers the box gives before the unplug fault strikes
    // (the last of them the one that strikes); LONG_MAX without the fault.
    long AnswersBeforeUnplug() const;
    void Vanish();

    bool TryLock() { return lock_.TryAcquire(); }
    void Open(VcdTrace* trace);
    void Close();

    AnswerCode PowerOnVdd(int32_t currentLimitMicroamperes, int32_t millivolts);
    void PowerOffVdd();
    AnswerCode PowerOnVpp(int32_t millivolts);
    void PowerOffVpp();
    void PowerOffAll();
    AnswerCode SupplyVoltage() const;
    AnswerCode GoButton() const;
    void SetLed(int mode) { led_ = mode; }

    void SetPins(uint32_t pinWord);
    void SetPullUpDowns(uint32_t pinWord);
    AnswerCode GetPins();
    void Delay(Nanoseconds duration) { bus_.Advance(duration); }

    // Lets the bench's other I2C master send its traffic (for the analyser).
    void PlayI2CTraffic();

    ShiftEngine& Shifter() { return shifter_; }
    I2CEngine& I2C() { return i2c_; }
    OneWireEngine& OneWire() { return oneWire_; }
    PinBus& Bus() { return bus_; }

  private:
    int ChipDrawMilliamperes() const;

    BoxConfig config_;
    BoxLock lock_;
    std::unique_ptr<Chip> chip_;
    PinBus bus_;
    ShiftEngine shifter_;
    I2CEngine i2c_;
    OneWireEngine oneWire_;
    int vddMillivolts_ = 0;
    int vppMillivolts_ = 0;
    int led_ = 0;
    long answersGiven_ = 0;
    bool vanished_ = false;
};

// The chip model for a bench entry (nullptr for "none").
std::unique_ptr<Chip> MakeChip(const ChipOptions& options, uint32_t boxSerial);

}  // namespace sim

#endif
