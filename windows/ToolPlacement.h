// Where a tool window may lie: it can always be grabbed by its caption, and
// its size stays within what the toolkit can draw, like the main window's.
#ifndef BEXIL_TOOL_PLACEMENT_H
#define BEXIL_TOOL_PLACEMENT_H

#include <wx/gdicmn.h>

// The smallest and the largest outer size of a tool window.
const wxSize kMinimumToolSize(50, 40);
const wxSize kMaximumToolSize(5000, 4000);
// How much of the caption stays inside the client area at least: a strip this
// wide (or the whole caption, when it is narrower) and this high.
const wxSize kReachableCaption(40, 11);

wxSize LimitToolSize(const wxSize& size);

// Whether a window with this outer rectangle can be grabbed by its caption in
// a client area of the given size.
bool IsToolCaptionReachable(const wxRect& window, const wxSize& area);
// The position nearest to the window's own at which its caption is reachable;
// its own position when it is reachable there already. An empty client area
// (one not laid out yet) changes nothing.
wxPoint ReachableToolPosition(const wxRect& window, const wxSize& area);

#endif
