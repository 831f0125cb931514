// One memory of the device in a hex editor. The device reads and writes the
// editor's buffer (most significant byte of each word first). The caption
// ends in " *" while the memory has changes since it was last read, opened,
// written or saved.
#ifndef BEXIL_MEMORY_WINDOW_H
#define BEXIL_MEMORY_WINDOW_H

#include "ToolChildFrame.h"

class HexEdit;

class MemoryWindow : public ToolChildFrame {
  public:
    MemoryWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position, const wxSize& size,
                 wxMenuItem* item, int wordWidth, int wordCount);
    ~MemoryWindow() override;

    HexEdit* hexEdit;
    int wordWidth;
    int wordCount;

  private:
    wxString memoryName;
};

#endif
