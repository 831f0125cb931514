// The device's settings in a property grid; the device fills it and stores
// the values.
#ifndef BEXIL_SETTINGS_WINDOW_H
#define BEXIL_SETTINGS_WINDOW_H

#include "ToolChildFrame.h"

class wxPropertyGrid;

// The settings grid's fixed identifier, by which the main frame recognises
// its events.
const int kSettingsGridId = 26;

class SettingsWindow : public ToolChildFrame {
  public:
    SettingsWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position,
                   const wxSize& size, wxMenuItem* item);
    ~SettingsWindow() override;

    wxPropertyGrid* grid;
};

// The grid of the Settings and Bit Alias windows.
wxPropertyGrid* CreateToolGrid(wxWindow* parent, wxWindowID id);

#endif
