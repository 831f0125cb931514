// Has GTK 3 lay out a top-level window's whole widget tree again at its next
// frame. Tool windows made while the frame shows (a chip chosen in the
// running program) can be left with no allocation at all under a window
// manager: GTK took their resize requests as already queued higher up, so
// they stayed unpainted until the frame changed size. Laying out from the top
// reaches them. Does nothing on other toolkits.
#ifndef BEXIL_TOP_LEVEL_LAYOUT_H
#define BEXIL_TOP_LEVEL_LAYOUT_H

class wxWindow;

void LayOutTopLevelAgain(wxWindow* window);

#endif
