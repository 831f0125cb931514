/*
 * Passes UTF-8 log lines to a window that it does not own.
 */
#include "LogWindowSink.h"

#include "LogWindow.h"

void LogWindowSink::SetWindow(LogWindow* window) {
    logWindow = window;
}

void LogWindowSink::AddLine(const std::string& line) {
    if (logWindow) logWindow->AddLine(wxString::FromUTF8(line));
}
