/*
 * Decodes I2C traffic by comparing each set of levels with the one before and queues answer words
 * until TakeEvents empties the list. Start supplies the first levels to compare with, and bits are
 * ignored until a start condition is seen.
 */
#include "I2CAnalyser.h"

#include <utility>

namespace sim {

void I2CAnalyser::Start(PinMask levels) {
    running_ = true;
    previous_ = levels;
    bits_ = -1;
    events_.clear();
}

void I2CAnalyser::OnLevels(PinMask levels) {
    if (!running_) return;
    const bool sclBefore = previous_ & PIN_C, sclNow = levels & PIN_C;
    const bool sdaBefore = previous_ & PIN_D, sdaNow = levels & PIN_D;
    previous_ = levels;
    // SCL rises before a stop or repeated start too; resetting the count discards the bit taken
    // then.
    if (sclBefore && sclNow && sdaBefore != sdaNow) {
        events_.push_back(sdaNow ? Answer::ANALYZER_STOP : Answer::ANALYZER_START);
        bits_ = sdaNow ? -1 : 0;
        byte_ = 0;
        return;
    }
    if (bits_ < 0 || sclBefore || !sclNow) return;
    // A rising SCL: one bit of a byte, or the acknowledge bit after it.
    if (bits_ < 8) {
        byte_ = (byte_ << 1) | (sdaNow ? 1u : 0u);
        if (++bits_ == 8) events_.push_back(Answer::ANALYZER_CODE | (byte_ & 0xFFu));
    } else {
        events_.push_back(sdaNow ? Answer::ANALYZER_NACK : Answer::ANALYZER_ACK);
        bits_ = 0;
        byte_ = 0;
    }
}

std::vector<AnswerCode> I2CAnalyser::TakeEvents() {
    return std::exchange(events_, {});
}

}  // namespace sim
