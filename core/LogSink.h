// Where the steps of an action are reported: one time-stamped line each.
#ifndef BEXIL_LOG_SINK_H
#define BEXIL_LOG_SINK_H

#include <string>

class LogSink {
  public:
    virtual ~LogSink() = default;
    // A whole line, time stamp included, in UTF-8.
    virtual void AddLine(const std::string& line) = 0;
};

// The line for a text: local time of day ("%X"), a space and the text.
std::string TimeStamped(const std::string& text);

#endif
