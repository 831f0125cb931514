#include "SettingsWindow.h"

#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include "ClassicScrollBars.h"

wxPropertyGrid* CreateToolGrid(wxWindow* parent, wxWindowID id) {
    // Made at the size the tool window gives it anyway, as CreateToolText does.
    auto* grid = new wxPropertyGrid(parent, id, wxPoint(0, 0), parent->GetClientSize(),
                                    wxPG_SPLITTER_AUTO_CENTER, "wxPropertyGrid");
    grid->SetMinSize(wxDefaultSize);
    // A grid scrolls when it is filled and at every change of its size.
    UseClassicScrollBars(grid);
    // The open cell shows the value taken, as the property holds it: after
    // a refused text the grid left the old one in the cell.
    grid->Bind(wxEVT_PG_CHANGED, [grid](wxPropertyGridEvent& event) {
        grid->CallAfter([grid] { grid->RefreshEditor(); });
        event.Skip();
    });
    // Enter and F2 on a selected row open its cell for typing.
    grid->Bind(wxEVT_KEY_DOWN, [grid](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const bool opens = key == WXK_F2 || key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
        wxPGProperty* selected = grid->GetSelection();
        if (!opens || event.GetModifiers() != wxMOD_NONE || !selected) {
            event.Skip();
            return;
        }
        grid->SelectProperty(selected, true);
        if (wxTextCtrl* cell = grid->GetEditorTextCtrl()) cell->SelectAll();
    });
    return grid;
}

SettingsWindow::SettingsWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position,
                               const wxSize& size, wxMenuItem* item)
    : ToolChildFrame(parent, title, position, size, item, "ICON_SET"),
      grid(CreateToolGrid(this, kSettingsGridId)) {
    LayoutContent();
}

SettingsWindow::~SettingsWindow() {
    delete grid;
}
