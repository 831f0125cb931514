/*
 * Forwards lines through a pointer it never deletes, tested on every call.
 */
#include "LogWindowSink.h"

#include "LogWindow.h"

void LogWindowSink::SetWindow(LogWindow* window) {
    logWindow = window;
}

void LogWindowSink::AddLine(const wxString& line) {
    if (logWindow) logWindow->AddLine(line);
}
