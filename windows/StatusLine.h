// The main frame's status line, readable by accessibility tools: the toolkit
// draws its fields itself, so their texts, joined, are its accessible name.
#ifndef BEXIL_STATUS_LINE_H
#define BEXIL_STATUS_LINE_H

#include <wx/statusbr.h>

class StatusLine : public wxStatusBar {
  public:
    StatusLine(wxWindow* parent, wxWindowID id, long style, const wxString& name);

  protected:
    void DoUpdateStatusText(int field) override;
};

#endif
