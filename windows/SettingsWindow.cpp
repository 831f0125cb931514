#include "SettingsWindow.h"

#include <wx/propgrid/propgrid.h>

wxPropertyGrid* CreateToolGrid(wxWindow* parent, wxWindowID id) {
    return new wxPropertyGrid(parent, id, wxDefaultPosition, wxDefaultSize, wxPG_SPLITTER_AUTO_CENTER,
                              "wxPropertyGrid");
}

SettingsWindow::SettingsWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position,
                               const wxSize& size, wxMenuItem* item)
    : ToolChildFrame(parent, title, position, size, item, "ICON_SET"), grid(CreateToolGrid(this, wxID_ANY)) {
    LayoutContent();
}

SettingsWindow::~SettingsWindow() {
    delete grid;
}
