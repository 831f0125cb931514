// One programmer box: its pins, supplies, LED, GO button and bus engines,
// and the chip wired to it. The answer queue and the session rules (open,
// answer mode, fatal state) belong to the Simulator; the box carries out
// commands and says what they answered.
#ifndef BEXIL_SIM_BOX_H
#define BEXIL_SIM_BOX_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AnswerCode.h"
#include "BenchConfig.h"
#include "Chip.h"
#include "I2CEngine.h"
#include "ImageFile.h"
#include "ImageLock.h"
#include "OneWireEngine.h"
#include "PinBus.h"
#include "ShiftEngine.h"
#include "VirtualClock.h"

namespace sim {

class VcdTrace;

class Box {
  public:
    Box(const BoxConfig& config, VirtualClock& clock);
    ~Box();
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    // When the bench is read: the image file is missing (and then made from
    // the bench's first contents, if any) or a regular file of the chip's
    // size; false with a message otherwise. Nothing is read.
    bool CheckImage(std::string& error);

    uint32_t Serial() const { return config_.serial; }
    bool Vanished() const { return vanished_; }
    // Counts `count` answers; true when the bench's unplug fault strikes at the last of them.
    bool CountAnswers(long count = 1);
    // How many more answers the box gives before the unplug fault strikes
    // (the last of them the one that strikes); LONG_MAX without the fault.
    long AnswersBeforeUnplug() const;
    void Vanish();

    // Takes the chip image's lock and loads the image (made first when it is
    // missing); false with the reason when the image cannot be read, and
    // false with no reason when another program holds it (the box stays
    // closed).
    bool Open(std::string& error);
    // The trace the pins are shown to while the box is open (none: nullptr).
    void AttachTrace(VcdTrace* trace) { bus_.AttachTrace(trace); }
    // Writes a changed image back, then lets the box go; false when the
    // image could not be stored (the reason is on standard error): the chip
    // then keeps what it held before this session.
    bool Close();

    AnswerCode PowerOnVdd(int32_t currentLimitMicroamperes, int32_t millivolts);
    void PowerOffVdd();
    AnswerCode PowerOnVpp(int32_t millivolts);
    void PowerOffVpp();
    void PowerOffAll();
    AnswerCode SupplyVoltage() const;
    // Pressed while the bench holds the button down, or once for each
    // scripted press whose time has come.
    AnswerCode GoButton();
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
    // What a chip whose image is missing holds, of the image's size: the
    // default bench's recognisable contents, or the chip as made.
    std::vector<uint8_t> InitialContents() const;
    int ChipDrawMilliamperes() const;
    bool LoadImage(std::string& error);
    // Takes the image file's lock, making the file first when it is missing.
    bool LockImage(std::string& error);
    bool SaveImage();
    std::string ImageProblem(ImageRead result, const std::string& error) const;

    BoxConfig config_;
    ImageLock lock_;
    std::unique_ptr<Chip> chip_;  // made at the first open
    PinBus bus_;
    ShiftEngine shifter_;
    I2CEngine i2c_;
    OneWireEngine oneWire_;
    int vddMillivolts_ = 0;
    int vppMillivolts_ = 0;
    int led_ = 0;
    long answersGiven_ = 0;
    std::size_t goPressesReported_ = 0;
    bool vanished_ = false;
    bool imageLoaded_ = false;
    bool imageMade_ = false;  // this session made the missing image file
};

}  // namespace sim

#endif
