/*
 * Rebuilds the whole accessible name at every field update and leaves out empty fields: "Ready",
 * "" and "COM1" give "Ready; COM1".
 */
#include "StatusLine.h"

#include "AccessibleName.h"

StatusLine::StatusLine(wxWindow* parent, wxWindowID id, long style, const wxString& name)
    : wxStatusBar(parent, id, style, name) {}

void StatusLine::DoUpdateStatusText(int field) {
    wxStatusBar::DoUpdateStatusText(field);
    wxString text;
    for (int i = 0; i < GetFieldsCount(); ++i) {
        const wxString part = GetStatusText(i);
        if (part.empty()) continue;
        if (!text.empty()) text << "; ";
        text << part;
    }
    SetAccessibleName(this, text);
}
