// How far a long step of an action has come: a task ("Reading", "Writing")
// of a known number of bytes, advanced as the bytes move.
#ifndef BEXIL_PROGRESS_SINK_H
#define BEXIL_PROGRESS_SINK_H

#include <cstddef>
#include <string>

class ProgressSink {
  public:
    virtual ~ProgressSink() = default;
    virtual void Begin(const std::string& task, std::size_t total) = 0;
    // `done` of the task's total bytes have moved.
    virtual void Advance(std::size_t done) = 0;
    // The task ended, completed or not.
    virtual void End() = 0;
};

// Reports to nobody: for front ends that show no progress.
class NoProgress : public ProgressSink {
  public:
    void Begin(const std::string&, std::size_t) override {}
    void Advance(std::size_t) override {}
    void End() override {}
};

#endif
