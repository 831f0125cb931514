#include "EditHistory.h"

#include <algorithm>

bool EditHistory::RecordDifference(const std::vector<unsigned char>& old,
                                   const std::vector<unsigned char>& now) {
    if (old.size() != now.size()) return false;
    const auto first = std::mismatch(old.begin(), old.end(), now.begin());
    if (first.first == old.end()) return false;
    const auto last = std::mismatch(old.rbegin(), old.rend(), now.rbegin());
    const auto begin = static_cast<std::size_t>(first.first - old.begin());
    const auto end = old.size() - static_cast<std::size_t>(last.first - old.rbegin());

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
