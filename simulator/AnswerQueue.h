// The answer words waiting for the caller, oldest first. No fixed limit: a
// bulk read keeps tens of thousands outstanding.
#ifndef BEXIL_SIM_ANSWER_QUEUE_H
#define BEXIL_SIM_ANSWER_QUEUE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

class AnswerQueue {
  public:
    void Push(uint32_t answer) { answers_.push_back(answer); }
    // Queues `code | byte` for each byte of [first, last).
    void PushEach(const uint8_t* first, const uint8_t* last, uint32_t code);
    bool Pop(uint32_t& answer);
    // Moves up to `maximum` answers into `buffer`; returns how many.
    std::size_t Take(uint32_t* buffer, std::size_t maximum);
    std::size_t Size() const { return answers_.size() - taken_; }

  private:
    // Forgets the answers already taken once they are most of the storage.
    void Compact();

    std::vector<uint32_t> answers_;
    std::size_t taken_ = 0;  // answers_[0, taken_) are gone
};

}  // namespace sim

#endif
