// The programmer application: binds the driver library before any window,
// opens the per-user configuration and shows the main frame at its
// remembered, clamped place.
#ifndef BEXIL_MAIN_APP_H
#define BEXIL_MAIN_APP_H

#include <wx/app.h>
#include <wx/gdicmn.h>

class wxFileConfig;
class MainFrame;
struct ProgrammerLibrary;

// The remembered main-window geometry made usable: sizes within limits, and a
// position whose far edge is not above or left of the screen origin.
wxRect ClampMainWindowGeometry(long x, long y, long width, long height);

class MainApp : public wxApp {
  public:
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    // Left to right: the program's texts are English and it keeps the "C"
    // locale, whose direction this is. Asked for every window's direction,
    // wx would otherwise first build its table of every language to look the
    // locale up in.
    wxLayoutDirection GetLayoutDirection() const override;

    ProgrammerLibrary* library = nullptr;
    wxFileConfig* config = nullptr;
    MainFrame* frame = nullptr;
    int32_t exitCode = 0;
};

wxDECLARE_APP(MainApp);

#endif
