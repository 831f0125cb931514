// The anchor of the start-up benchmark: the smallest wx program that shows
// one frame, built against the same wx as the programmer.
#include <wx/wx.h>

class MinimalApp : public wxApp {
  public:
    bool OnInit() override {
        (new wxFrame(nullptr, wxID_ANY, "Minimal frame"))->Show();
        return true;
    }
};

wxIMPLEMENT_APP(MinimalApp);
