/*
 * Creates a read-only text control for the tool windows and a window that appends lines to it. The
 * control is made in the initializer list, so it exists before LayoutContent stretches it over the
 * client area.
 */
#include "LogWindow.h"

#include <wx/textctrl.h>

#include "AccessibleName.h"
#include "ClassicScrollBars.h"

wxTextCtrl* CreateToolText(wxWindow* parent) {
    auto* text = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL, wxDefaultValidator, "text");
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
