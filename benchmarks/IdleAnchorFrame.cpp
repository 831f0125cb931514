// The smallest windowed program that takes the same keys as the memory editor
// in idle-cpu-vs-anchor: one frame holding a multi-line text control with more
// lines than it shows, so that Page Down scrolls it.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

class IdleAnchorApp : public wxApp {
  public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Idle anchor", wxPoint(0, 0), wxSize(400, 600));
        auto* text =
            new wxTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
        wxString lines;
        for (int line = 0; line < 64; ++line)
            lines << wxString::Format("%02x: 00 11 22 33 44 55 66 77 | ........\n", line * 8);
        text->ChangeValue(lines);
        text->SetInsertionPoint(0);
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(IdleAnchorApp);
