// What accessibility tools (screen readers, UI automation over AT-SPI) show
// for a window that the toolkit leaves anonymous or mute: its name, and a
// description that can change as the window does (a custom-drawn control has
// no text of its own to offer).
#ifndef BEXIL_ACCESSIBLE_NAME_H
#define BEXIL_ACCESSIBLE_NAME_H

#include <wx/string.h>

class wxWindow;

// A text control inside a scrolled window (a multi-line wxTextCtrl) gets the
// name too, where the tools look for it.
void SetAccessibleName(wxWindow* window, const wxString& name);
wxString GetAccessibleName(wxWindow* window);
void SetAccessibleDescription(wxWindow* window, const wxString& description);
wxString GetAccessibleDescription(wxWindow* window);
// The name of the window's text part: the window itself or its text child.
wxString GetAccessibleTextName(wxWindow* window);

#endif
