#include "MainFrame.h"

#include <wx/fileconf.h>

#include "ProgrammerLibrary.h"

wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_CLOSE(MainFrame::OnClose)
wxEND_EVENT_TABLE()

MainFrame::MainFrame(wxFileConfig* configuration, ProgrammerLibrary* programmerLibrary, const wxString& title,
                     const wxPoint& position, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, position, size,
              wxDEFAULT_FRAME_STYLE | wxHSCROLL | wxVSCROLL | wxFRAME_NO_WINDOW_MENU, "frame"),
      config(configuration),
      library(programmerLibrary) {}

void MainFrame::OnClose(wxCloseEvent& event) {
    const wxPoint position = GetPosition();
    const wxSize size = GetSize();
    config->Write("/Main/PositionX", position.x);
    config->Write("/Main/PositionY", position.y);
    config->Write("/Main/Width", size.x);
    config->Write("/Main/Height", size.y);
    config->Write("/Main/Maximized", IsMaximized());
    config->Write("/Main/ProgrammerSN", static_cast<long>(library->programmerSN));
    event.Skip();
}
