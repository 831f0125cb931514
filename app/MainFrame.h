// The main window of the programmer application.
#ifndef BEXIL_MAIN_FRAME_H
#define BEXIL_MAIN_FRAME_H

#include <wx/frame.h>

class wxFileConfig;
struct ProgrammerLibrary;

class MainFrame : public wxFrame {
public:
    MainFrame(wxFileConfig* configuration, ProgrammerLibrary* programmerLibrary, const wxString& title,
              const wxPoint& position, const wxSize& size);

    wxFileConfig* config;
    ProgrammerLibrary* library;

private:
    void OnClose(wxCloseEvent& event);
    wxDECLARE_EVENT_TABLE();
};

#endif
