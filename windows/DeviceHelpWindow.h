// The device's hint: its pinout and wiring to the programmer, read only.
#ifndef BEXIL_DEVICE_HELP_WINDOW_H
#define BEXIL_DEVICE_HELP_WINDOW_H

#include "ToolChildFrame.h"

class wxTextCtrl;

class DeviceHelpWindow : public ToolChildFrame {
  public:
    DeviceHelpWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position,
                     const wxSize& size, wxMenuItem* item);
    ~DeviceHelpWindow() override;

    // Appends the text and one line feed at the end.
    void AddLine(const wxString& line);

    wxTextCtrl* text;
};

#endif
