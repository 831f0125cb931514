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
    // Before the buttons: GTK's own moves would leave the window for the frame around it.
    Bind(wxEVT_CHAR_HOOK, &ActionWindow::OnCharHook, this);
}

ActionWindow::~ActionWindow() {
    // The buttons go before the panel: as their parent it would delete them too, leaving dangling
    // pointers here.
    for (wxButton* button : buttons) delete button;
    delete panel;
}

void ActionWindow::AddButton(int id, const wxString& label) {
    // Made in its place: a button made without a size asks the toolkit for
    // its best size first, which the grid does not use.
    const int n = static_cast<int>(buttons.size());
    const wxRect place = ButtonPlace(n, n + 1);
    auto* button =
        new wxButton(panel, id, label, place.GetPosition(), place.GetSize(), 0, wxDefaultValidator, "button");
    button->SetMinSize(wxDefaultSize);
    buttons.push_back(button);
    LayoutButtons();
}

wxRect ActionWindow::ButtonPlace(int i, int n) const {
    const int rows = n / columns + (n % columns != 0 ? 1 : 0);
    const wxSize client = GetClientSize();
    const int w = client.x, h = client.y;
    const int gapX = (w / 6) / (columns + 1);
    const int gapY = (h / 6) / (rows + 1);
    const int buttonWidth = std::max((w - gapX) / columns - gapX, 1);
    const int buttonHeight = std::max((h - gapY) / rows - gapY, 1);
    return wxRect((i % columns) * (buttonWidth + gapX) + gapX, gapY + (i / columns) * (buttonHeight + gapY),
                  buttonWidth, buttonHeight);
}

void ActionWindow::LayoutButtons() {
    const int n = static_cast<int>(buttons.size());
    if (n == 0) return;
    panel->SetSize(GetClientRect());
    for (int i = 0; i < n; ++i) buttons[static_cast<std::size_t>(i)]->SetSize(ButtonPlace(i, n));
}

void ActionWindow::OnSize(wxSizeEvent&) {
    LayoutButtons();
}

void ActionWindow::OnCharHook(wxKeyEvent& event) {
    const auto focused = std::find(buttons.begin(), buttons.end(), FindFocus());
    const int modifiers = event.GetModifiers();
    // Keys pass on unless one of these buttons has the focus, and so do combinations with
    // modifiers other than Shift.
    if (focused == buttons.end() || (modifiers != wxMOD_NONE && modifiers != wxMOD_SHIFT)) {
        event.Skip();
        return;
    }
    int step = 0;
    bool wrap = true;
    switch (event.GetKeyCode()) {
        case WXK_TAB:
            step = modifiers == wxMOD_SHIFT ? -1 : 1;
            break;
        case WXK_LEFT:
        case WXK_NUMPAD_LEFT:
            step = -1;
            break;
        case WXK_RIGHT:
        case WXK_NUMPAD_RIGHT:
            step = 1;
            break;
        case WXK_UP:
        case WXK_NUMPAD_UP:
            step = -columns;
            wrap = false;
            break;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            step = columns;
            wrap = false;
            break;
        default:
            break;
    }
    if (step == 0) {
        event.Skip();
        return;
    }
    const int from = static_cast<int>(focused - buttons.begin());
    const int to = NextButton(from, step, wrap);
    if (to != from) buttons[static_cast<std::size_t>(to)]->SetFocus();
}

int ActionWindow::NextButton(int i, int step, bool wrap) const {
    const int n = static_cast<int>(buttons.size());
    int next = i;
    for (int tried = 0; tried < n; ++tried) {
        next += step;
        // The remainder of a negative number is negative in C++, hence the added n: from 0 of 5
        // buttons, step -1 gives -1, then 4. Without wrapping, leaving the range means staying
        // put: with 7 buttons in 3 columns, Down from 5 would be 8. Disabled buttons are passed
        // over by repeating the same step.
        if (wrap)
            next = ((next % n) + n) % n;
        else if (next < 0 || next >= n)
            return i;
        if (next == i) return i;
        if (buttons[static_cast<std::size_t>(next)]->IsEnabled()) return next;
    }
    return i;
}
