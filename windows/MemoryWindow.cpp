#include "MemoryWindow.h"

#include "AccessibleName.h"
#include "ClassicScrollBars.h"
#include "HexEdit.h"

MemoryWindow::MemoryWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position,
                           const wxSize& size, wxMenuItem* item, int width, int count)
    : ToolChildFrame(parent, title, position, size, item, "ICON_MEM"),
      hexEdit(new HexEdit(this, count, width)),
      wordWidth(width),
      wordCount(count),
      memoryName(title) {
    UseClassicScrollBars(hexEdit);
    SetAccessibleName(hexEdit, title);
    LayoutContent();
    // The caption marks a memory with changes that were neither written to the chip nor saved.
    hexEdit->Bind(EVT_HEX_EDIT_CHANGES, [this](wxCommandEvent& event) {
        SetTitle(event.GetInt() ? memoryName + " *" : memoryName);
        event.Skip();
    });
}

MemoryWindow::~MemoryWindow() {
    delete hexEdit;
}
