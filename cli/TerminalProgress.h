// A progress bar on standard error, drawn only when standard error is a
// terminal and only for a task that runs longer than a moment.
#ifndef BEXIL_TERMINAL_PROGRESS_H
#define BEXIL_TERMINAL_PROGRESS_H

#include <chrono>
#include <cstdio>

#include "ProgressSink.h"

class TerminalProgress : public ProgressSink {
  public:
    // Draws into the stream when `terminal` says it is one.
    TerminalProgress(std::FILE* stream, bool terminal);

    void Begin(const std::string& task, std::size_t total) override;
    void Advance(std::size_t done) override;
    void End() override;

    // Clears the bar's line before another line goes to the stream ...
    void Interrupt();
    // ... and draws it again after it.
    void Resume();

  private:
    using Clock = std::chrono::steady_clock;
    void Draw();

    std::FILE* stream;
    bool terminal;
    bool running = false;
    bool shown = false;
    std::string task;
    std::size_t total = 0;
    std::size_t done = 0;
    Clock::time_point started;
    Clock::time_point lastDrawn;
};

#endif
