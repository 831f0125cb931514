#include "LogWindow.h"

#include <wx/textctrl.h>

#include "AccessibleName.h"
#include "ClassicScrollBars.h"

wxTextCtrl* CreateToolText(wxWindow* parent) {
    // Made at the size the tool window gives it anyway: a control made
    // without a size asks the toolkit for its best size first, which costs a
    // style and a text layout of each of its parts.
    auto* text = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxPoint(0, 0), parent->GetClientSize(),
                                wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL, wxDefaultValidator, "text");
    // The size it was made at is no smallest size.
    text->SetMinSize(wxDefaultSize);
    // The log scrolls at every line it gets, the hint once when it is filled.
    UseClassicScrollBars(text);
    return text;
}

LogWindow::LogWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position,
                     const wxSize& size, wxMenuItem* item)
    : ToolChildFrame(parent, title, position, size, item, "ICON_LOG"), text(CreateToolText(this)) {
    SetAccessibleName(text, title);
    LayoutContent();
}

LogWindow::~LogWindow() {
    // Runs before the base destructor, which then finds this child already gone.
    delete text;
}

void LogWindow::AddLine(const wxString& line) {
    text->AppendText(line + "\n");
}
