#include "DeviceHelpWindow.h"

#include <wx/textctrl.h>

#include "LogWindow.h"

DeviceHelpWindow::DeviceHelpWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position,
                                   const wxSize& size, wxMenuItem* item)
    : ToolChildFrame(parent, title, position, size, item, "ICON_HLP"), text(CreateToolText(this)) {
    LayoutContent();
}

DeviceHelpWindow::~DeviceHelpWindow() {
    delete text;
}

void DeviceHelpWindow::AddLine(const wxString& line) {
    text->AppendText(line + "\n");
}
