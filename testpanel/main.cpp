// bexil_dll_example: the driver test panel.
#include <wx/app.h>

#include "TForm1.h"

// Shows one TForm1 as the top window; closing it ends the program's event loop.
class TestPanelApp : public wxApp {
  public:
    bool OnInit() override {
        auto* form = new TForm1;
        form->Show();
        SetTopWindow(form);
        return true;
    }
};

wxIMPLEMENT_APP(TestPanelApp);
