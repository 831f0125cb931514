// Where the steps of an action are reported: one time-stamped line each.
#ifndef BEXIL_LOG_SINK_H
#define BEXIL_LOG_SINK_H

#include <wx/string.h>

class LogSink {
  public:
    virtual ~LogSink() = default;
    // A whole line, time stamp included.
    virtual void AddLine(const wxString& line) = 0;
};

// The line for a text: local time of day ("%X"), a space and the text.
wxString TimeStamped(const wxString& text);

#endif
