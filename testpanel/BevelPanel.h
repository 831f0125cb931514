// A panel framed by a lowered outer and a raised inner bevel, one pixel each.
// The bevels are painted inside the panel, so children keep the coordinates
// they are given.
#ifndef BEXIL_TESTPANEL_BEVEL_PANEL_H
#define BEXIL_TESTPANEL_BEVEL_PANEL_H

#include <wx/panel.h>

class BevelPanel : public wxPanel {
  public:
    BevelPanel(wxWindow* parent, const wxString& name, const wxPoint& position, const wxSize& size);

  private:
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif
