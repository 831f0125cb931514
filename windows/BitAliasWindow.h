// The device's bit aliases, one hexadecimal text property each. The grid has
// the fixed identifier kBitAliasGridId, by which the main frame recognises its
// change events.
#ifndef BEXIL_BIT_ALIAS_WINDOW_H
#define BEXIL_BIT_ALIAS_WINDOW_H

#include "ToolChildFrame.h"

class wxPropertyGrid;

const int kBitAliasGridId = 21;

class BitAliasWindow : public ToolChildFrame {
  public:
    BitAliasWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position,
                   const wxSize& size, wxMenuItem* item);
    ~BitAliasWindow() override;

    wxPropertyGrid* grid;
};

#endif
