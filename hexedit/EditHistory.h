// The undo and redo history of one byte buffer. A step is the range of bytes
// that one change touched, as it was before and after. The history is bounded
// by its number of steps and by the bytes it keeps; the oldest steps go first.
#ifndef BEXIL_EDIT_HISTORY_H
#define BEXIL_EDIT_HISTORY_H

#include <cstddef>
#include <deque>
#include <vector>

class EditHistory {
  public:
    struct Step {
        std::size_t offset;
        std::vector<unsigned char> before;
        std::vector<unsigned char> after;
    };

    static constexpr std::size_t kMaxSteps = 1000;
    static constexpr std::size_t kMaxBytes = 64u << 20;

    // Records how `now` differs from `old` (same size) as one step, from the
    // first to the last differing byte; false when they are equal. The steps
    // that could have been redone are dropped.
    bool RecordDifference(const std::vector<unsigned char>& old, const std::vector<unsigned char>& now);
    // The same, added to the newest step when it is the last one done (a run
    // of typing is one step): the step then spans both ranges and undoes to
    // what was there before it.
    bool ExtendLast(const std::vector<unsigned char>& old, const std::vector<unsigned char>& now);
    // The same two, looking only at bytes [from, to) of `old` and `now`: the
    // caller knows that no byte outside them differs.
    bool RecordDifference(const unsigned char* old, const unsigned char* now, std::size_t from,
                          std::size_t to);
    bool ExtendLast(const unsigned char* old, const unsigned char* now, std::size_t from, std::size_t to);

    bool CanUndo() const { return next > 0; }
    bool CanRedo() const { return next < steps.size(); }
    // The step to take back (write its `before`), or null; the history moves back.
    const Step* Undo();
    // The step to do again (write its `after`), or null; the history moves on.
    const Step* Redo();
    std::size_t StepCount() const { return steps.size(); }

  private:
    void Trim();
    // The differing bytes' range [begin, end) inside [from, to); false when there are none.
    static bool DifferenceRange(const unsigned char* old, const unsigned char* now, std::size_t from,
                                std::size_t to, std::size_t& begin, std::size_t& end);

    std::deque<Step> steps;
    std::size_t next = 0;  // steps before it are done, from it on undone
    std::size_t keptBytes = 0;
};

#endif
