/*
 * Keeps the changes to a buffer as a list of steps, with `next` parting those done from those
 * undone. Recording compares old and new contents, cuts out the differing range and either appends
 * it or merges it into the newest step, then trims the list. Undo and Redo just move `next` and
 * hand out a step; writing its bytes into the buffer is left to the caller. Both copies in a step
 * have the same length, which is why `keptBytes` counts twice the size of `before`.
 */
#include "EditHistory.h"

#include <algorithm>

bool EditHistory::DifferenceRange(const unsigned char* old, const unsigned char* now, std::size_t from,
                                  std::size_t to, std::size_t& begin, std::size_t& end) {
    if (from >= to) return false;
    const auto first = std::mismatch(old + from, old + to, now + from);
    if (first.first == old + to) return false;
    begin = static_cast<std::size_t>(first.first - old);
    // Equal bytes between two changes stay in the range: if bytes 2 and 4 differ, it is [2, 5).
    end = to;
    while (end > begin && old[end - 1] == now[end - 1]) --end;
    return true;
}

bool EditHistory::RecordDifference(const std::vector<unsigned char>& old,
                                   const std::vector<unsigned char>& now) {
    if (old.size() != now.size()) return false;
    return RecordDifference(old.data(), now.data(), 0, old.size());
}

bool EditHistory::ExtendLast(const std::vector<unsigned char>& old, const std::vector<unsigned char>& now) {
    if (old.size() != now.size()) return false;
    return ExtendLast(old.data(), now.data(), 0, old.size());
}

bool EditHistory::RecordDifference(const unsigned char* old, const unsigned char* now, std::size_t from,
                                   std::size_t to) {
    std::size_t begin = 0, end = 0;
    if (!DifferenceRange(old, now, from, to, begin, end)) return false;
    // Reached only after a difference was found, so recording equal contents leaves the undone
    // steps available.
    while (steps.size() > next) {
        keptBytes -= 2 * steps.back().before.size();
        steps.pop_back();
    }
    steps.push_back(Step{begin, std::vector<unsigned char>(old + begin, old + end),
                         std::vector<unsigned char>(now + begin, now + end)});
    keptBytes += 2 * (end - begin);
    next = steps.size();
    Trim();
    return true;
}

bool EditHistory::ExtendLast(const unsigned char* old, const unsigned char* now, std::size_t from,
                             std::size_t to) {
    // With no steps, or after an undo, there is no newest done step to grow.
    if (steps.empty() || next != steps.size()) return RecordDifference(old, now, from, to);
    std::size_t begin = 0, end = 0;
    if (!DifferenceRange(old, now, from, to, begin, end)) return false;
    Step& last = steps.back();
    const std::size_t low = std::min(begin, last.offset);
    const std::size_t high = std::max(end, last.offset + last.before.size());
    // Between the two ranges nothing changed since the step began.
    std::vector<unsigned char> before(old + low, old + high);
    // `old` already holds the last step's effect, so its earlier bytes are laid over the copy. A
    // step at [4, 6) joined by a change at [7, 8) becomes [4, 8), with bytes 4 and 5 from the
    // older state.
    std::copy(last.before.begin(), last.before.end(),
              before.begin() + static_cast<std::ptrdiff_t>(last.offset - low));
    // Must come before the step is replaced, while its old size can still be read.
    keptBytes += 2 * (high - low) - 2 * last.before.size();
    last = Step{low, std::move(before), std::vector<unsigned char>(now + low, now + high)};
    Trim();
    return true;
}

void EditHistory::Trim() {
    // The newest step stays even when it alone is over the byte bound.
    while (steps.size() > 1 && (steps.size() > kMaxSteps || keptBytes > kMaxBytes)) {
        keptBytes -= 2 * steps.front().before.size();
        steps.pop_front();
        // Indexes shift down by one as the front goes. Both callers arrive with `next` at the end
        // of the list, so it stays at 1 or more.
        --next;
    }
}

// The pointer refers to the step inside the history; use it before recording again, which may drop
// or rewrite that step.
const EditHistory::Step* EditHistory::Undo() {
    if (!CanUndo()) return nullptr;
    return &steps[--next];
}

const EditHistory::Step* EditHistory::Redo() {
    if (!CanRedo()) return nullptr;
    return &steps[next++];
}
