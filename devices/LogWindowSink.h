// The log of an action as the application shows it: every line goes into the
// device's log window; lines are dropped while there is none.
#ifndef BEXIL_LOG_WINDOW_SINK_H
#define BEXIL_LOG_WINDOW_SINK_H

#include "LogSink.h"

class LogWindow;

class LogWindowSink : public LogSink {
  public:
    // The window the lines go into from now on; null: none.
    void SetWindow(LogWindow* window);
    LogWindow* Window() const { return logWindow; }

    void AddLine(const std::string& line) override;

  private:
    LogWindow* logWindow = nullptr;
};

#endif
