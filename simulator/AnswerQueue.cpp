/*
 * Adds answers at the back and hands them out from the front by advancing an index, so taking one
 * moves no others. Both ways of taking end in Compact.
 */
#include "AnswerQueue.h"

#include <algorithm>

namespace sim {

void AnswerQueue::PushEach(const uint8_t* first, const uint8_t* last, uint32_t code) {
    const std::size_t start = answers_.size();
    answers_.resize(start + static_cast<std::size_t>(last - first));
    std::transform(first, last, answers_.begin() + static_cast<std::ptrdiff_t>(start),
                   [code](uint8_t byte) { return code | byte; });
}

bool AnswerQueue::Pop(uint32_t& answer) {
    if (Size() == 0) return false;
    answer = answers_[taken_++];
    Compact();
    return true;
}

std::size_t AnswerQueue::Take(uint32_t* buffer, std::size_t maximum) {
    const std::size_t count = std::min(maximum, Size());
    const auto first = answers_.begin() + static_cast<std::ptrdiff_t>(taken_);
    std::copy(first, first + static_cast<std::ptrdiff_t>(count), buffer);
    taken_ += count;
    Compact();
    return count;
}

void AnswerQueue::Compact() {
    if (taken_ == answers_.size()) {
        answers_.clear();
        taken_ = 0;
    } else if (taken_ >= 4096 && taken_ * 2 >= answers_.size()) {
        // Erasing moves the remaining answers down, so it waits for a worthwhile gap: 4096 taken
        // of 8192 are erased, 4096 of 10000 stay for now.
        answers_.erase(answers_.begin(), answers_.begin() + static_cast<std::ptrdiff_t>(taken_));
        taken_ = 0;
    }
}

}  // namespace sim
