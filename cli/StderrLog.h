// The step log on standard error (bexil -v), sharing the terminal line with
// the progress bar.
#ifndef BEXIL_STDERR_LOG_H
#define BEXIL_STDERR_LOG_H

#include "LogSink.h"

class TerminalProgress;

class StderrLog : public LogSink {
  public:
    // Prints nothing unless `verbose`.
    StderrLog(bool verbose, TerminalProgress& progress);
    void AddLine(const std::string& line) override;

  private:
    bool verbose;
    TerminalProgress& progress;
};

#endif
