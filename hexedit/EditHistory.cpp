#include "EditHistory.h"

#include <algorithm>

bool EditHistory::DifferenceRange(const std::vector<unsigned char>& old,
                                  const std::vector<unsigned char>& now, std::size_t& begin,
                                  std::size_t& end) {
    if (old.size() != now.size()) return false;
    const auto first = std::mismatch(old.begin(), old.end(), now.begin());
    if (first.first == old.end()) return false;
    const auto last = std::mismatch(old.rbegin(), old.rend(), now.rbegin());
    begin = static_cast<std::size_t>(first.first - old.begin());
    end = old.size() - static_cast<std::size_t>(last.first - old.rbegin());
    return true;
}

bool EditHistory::RecordDifference(const std::vector<unsigned char>& old,
                                   const std::vector<unsigned char>& now) {
    std::size_t begin = 0, end = 0;
    if (!DifferenceRange(old, now, begin, end)) return false;
    while (steps.size() > next) {
        keptBytes -= 2 * steps.back().before.size();
        steps.pop_back();
    }
    const auto from = static_cast<std::ptrdiff_t>(begin), to = static_cast<std::ptrdiff_t>(end);
    steps.push_back(Step{begin, std::vector<unsigned char>(old.begin() + from, old.begin() + to),
                         std::vector<unsigned char>(now.begin() + from, now.begin() + to)});
    keptBytes += 2 * (end - begin);
    next = steps.size();
    Trim();
    return true;
}

bool EditHistory::ExtendLast(const std::vector<unsigned char>& old, const std::vector<unsigned char>& now) {
    if (steps.empty() || next != steps.size()) return RecordDifference(old, now);
    std::size_t begin = 0, end = 0;
    if (!DifferenceRange(old, now, begin, end)) return false;
    Step& last = steps.back();
    const std::size_t from = std::min(begin, last.offset);
    const std::size_t to = std::max(end, last.offset + last.before.size());
    // Between the two ranges nothing changed since the step began.
    std::vector<unsigned char> before(old.begin() + static_cast<std::ptrdiff_t>(from),
                                      old.begin() + static_cast<std::ptrdiff_t>(to));
    std::copy(last.before.begin(), last.before.end(),
              before.begin() + static_cast<std::ptrdiff_t>(last.offset - from));
    keptBytes += 2 * (to - from) - 2 * last.before.size();
    last = Step{from, std::move(before),
                std::vector<unsigned char>(now.begin() + static_cast<std::ptrdiff_t>(from),
                                           now.begin() + static_cast<std::ptrdiff_t>(to))};
    Trim();
    return true;
}

void EditHistory::Trim() {
    // The newest step stays even when it alone is over the byte bound.
    while (steps.size() > 1 && (steps.size() > kMaxSteps || keptBytes > kMaxBytes)) {
        keptBytes -= 2 * steps.front().before.size();
        steps.pop_front();
        --next;
    }
}

const EditHistory::Step* EditHistory::Undo() {
    if (!CanUndo()) return nullptr;
    return &steps[--next];
}

const EditHistory::Step* EditHistory::Redo() {
    if (!CanRedo()) return nullptr;
    return &steps[next++];
}
