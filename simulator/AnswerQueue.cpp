#include "AnswerQueue.h"

#include <algorithm>

namespace sim {

bool AnswerQueue::Pop(uint32_t& answer) {
    if (answers_.empty()) return false;
    answer = answers_.front();
    answers_.pop_front();
    return true;
}

std::size_t AnswerQueue::Take(uint32_t* buffer, std::size_t maximum) {
    const std::size_t count = std::min(maximum, answers_.size());
    const auto end = answers_.begin() + static_cast<std::ptrdiff_t>(count);
    std::copy(answers_.begin(), end, buffer);
    answers_.erase(answers_.begin(), end);
    return count;
}

}  // namespace sim
