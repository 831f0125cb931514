// The device's log: a read-only text of time-stamped lines, which is also its
// only storage.
#ifndef BEXIL_LOG_WINDOW_H
#define BEXIL_LOG_WINDOW_H

#include "ToolChildFrame.h"

class wxTextCtrl;

class LogWindow : public ToolChildFrame {
  public:
    LogWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position, const wxSize& size,
              wxMenuItem* item);
    ~LogWindow() override;

    // Appends the text and one line feed at the end, and scrolls to it.
    void AddLine(const wxString& line);

    wxTextCtrl* text;
};

// The text control of the Log and Device Hint windows: several lines, read
// only, long lines scroll sideways.
wxTextCtrl* CreateToolText(wxWindow* parent);

#endif
