#include "MemoryWindow.h"

#include "HexEdit.h"

MemoryWindow::MemoryWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position,
                           const wxSize& size, wxMenuItem* item, int width, int count)
    : ToolChildFrame(parent, title, position, size, item, "ICON_MEM"),
      hexEdit(new HexEdit(this, count, width)),
      wordWidth(width),
      wordCount(count) {
    LayoutContent();
}

MemoryWindow::~MemoryWindow() {
    delete hexEdit;
}
