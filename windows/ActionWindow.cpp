#include "ActionWindow.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/panel.h>

wxBEGIN_EVENT_TABLE(ActionWindow, ToolChildFrame)
    EVT_SIZE(ActionWindow::OnSize)
wxEND_EVENT_TABLE()

ActionWindow::ActionWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position,
                           const wxSize& size, wxMenuItem* item, int columnCount)
    : ToolChildFrame(parent, title, position, size, item, "ICON_ACT"),
      columns(std::max(columnCount, 1)),
      panel(new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(50, 10), wxTAB_TRAVERSAL | wxNO_BORDER,
                        "panel")) {
    SetMinSize(ClientToWindowSize(wxSize(50, 10)));
    LayoutContent();
}

ActionWindow::~ActionWindow() {
    for (wxButton* button : buttons) delete button;
    delete panel;
}

void ActionWindow::AddButton(int id, const wxString& label) {
    buttons.push_back(
        new wxButton(panel, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button"));
    LayoutButtons();
}

void ActionWindow::LayoutButtons() {
    const int n = static_cast<int>(buttons.size());
    if (n == 0) return;
    const int rows = n / columns + (n % columns != 0 ? 1 : 0);
    const wxSize client = GetClientSize();
    const int w = client.x, h = client.y;
    panel->SetSize(GetClientRect());
    const int gapX = (w / 6) / (columns + 1);
    const int gapY = (h / 6) / (rows + 1);
    const int buttonWidth = std::max((w - gapX) / columns - gapX, 1);
    const int buttonHeight = std::max((h - gapY) / rows - gapY, 1);
    int column = 0, y = gapY;
    for (wxButton* button : buttons) {
        button->SetSize(column * (buttonWidth + gapX) + gapX, y, buttonWidth, buttonHeight);
        if (++column == columns) {
            column = 0;
            y += buttonHeight + gapY;
        }
    }
}

void ActionWindow::OnSize(wxSizeEvent&) {
    LayoutButtons();
}
