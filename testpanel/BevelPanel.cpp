/*
 * Paints a two-pixel frame on each paint event. Both rings come from the same helper with shadow
 * and highlight swapped, which makes the outer one look sunken and the inner one raised.
 */
#include "BevelPanel.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

wxBEGIN_EVENT_TABLE(BevelPanel, wxPanel)
    EVT_PAINT(BevelPanel::OnPaint)
wxEND_EVENT_TABLE()

BevelPanel::BevelPanel(wxWindow* parent, const wxString& name, const wxPoint& position, const wxSize& size)
    : wxPanel(parent, wxID_ANY, position, size, wxTAB_TRAVERSAL | wxBORDER_NONE, name) {}

namespace {
// One bevel line around the rectangle: the first colour on the top and left
// edges, the second on the bottom and right edges.
void DrawBevel(wxDC& dc, const wxRect& rect, const wxColour& topLeft, const wxColour& bottomRight) {
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetLeft(), rect.GetTop());
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetTop());
    dc.SetPen(wxPen(bottomRight));
    dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom());
    // DrawLine leaves out its end point, so the line runs one pixel past the left edge to colour
    // the bottom left corner too.
    dc.DrawLine(rect.GetRight(), rect.GetBottom(), rect.GetLeft() - 1, rect.GetBottom());
}
}  // namespace

void BevelPanel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    wxRect outer(GetClientSize());
    DrawBevel(dc, outer, shadow, highlight);
    // Deflate shrinks the rectangle by one pixel on each side, placing this ring directly inside
    // the first.
    DrawBevel(dc, outer.Deflate(1), highlight, shadow);
}
