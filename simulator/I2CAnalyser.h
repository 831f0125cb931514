// The bus analyser: watches SDA (D) and SCL (C) and turns what it sees into
// class-13 answer words (start, stop, data byte, ACK, NACK).
#ifndef BEXIL_SIM_I2C_ANALYSER_H
#define BEXIL_SIM_I2C_ANALYSER_H

#include <cstdint>
#include <vector>

#include "AnswerCode.h"
#include "Pins.h"

namespace sim {

class I2CAnalyser {
  public:
    void Start(PinMask levels);
    void Stop() { running_ = false; }
    bool Running() const { return running_; }

    void OnLevels(PinMask levels);
    // The events seen since the last call, oldest first.
    std::vector<AnswerCode> TakeEvents();

  private:
    bool running_ = false;
    PinMask previous_ = 0;
    int bits_ = -1;  // bits of the current byte; -1 before the first start
    unsigned byte_ = 0;
    std::vector<AnswerCode> events_;
};

}  // namespace sim

#endif
