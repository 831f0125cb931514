// The name that accessibility tools (screen readers, UI automation over
// AT-SPI) show for a window that the toolkit leaves anonymous.
#ifndef BEXIL_ACCESSIBLE_NAME_H
#define BEXIL_ACCESSIBLE_NAME_H

#include <wx/string.h>

class wxWindow;

void SetAccessibleName(wxWindow* window, const wxString& name);
wxString GetAccessibleName(wxWindow* window);

#endif
