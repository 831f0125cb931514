/*
 * Wraps one property grid in a tool window, creating it with a fixed identifier and deleting it in
 * the destructor.
 */
#include "BitAliasWindow.h"

#include <wx/propgrid/propgrid.h>

#include "SettingsWindow.h"

BitAliasWindow::BitAliasWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position,
                               const wxSize& size, wxMenuItem* item)
    : ToolChildFrame(parent, title, position, size, item, "ICON_ALI"),
      grid(CreateToolGrid(this, kBitAliasGridId)) {
    LayoutContent();
}

BitAliasWindow::~BitAliasWindow() {
    delete grid;
}
