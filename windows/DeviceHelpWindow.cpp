#include "DeviceHelpWindow.h"

#include <wx/textctrl.h>

#include "AccessibleName.h"
#include "LogWindow.h"

DeviceHelpWindow::DeviceHelpWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position,
                                   const wxSize& size, wxMenuItem* item)
    : ToolChildFrame(parent, title, position, size, item, "ICON_HLP"), text(CreateToolText(this)) {
    SetAccessibleName(text, title);
    LayoutContent();
}

DeviceHelpWindow::~DeviceHelpWindow() {
    delete text;
}

void DeviceHelpWindow::AddLine(const wxString& line) {
    text->AppendText(line + "\n");
    // Appending leaves the text at its end; the title and pin 1 come first.
    text->SetInsertionPoint(0);
    text->ShowPosition(0);
}
