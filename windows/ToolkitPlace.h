// What the tool windows need of GTK 3 beyond wx. Nothing to do on other
// toolkits.
//
// Tool windows made while the frame shows (a chip chosen in the running
// program) are sometimes left by GTK 3 under a window manager without any
// allocation: shown and mapped at 1 x 1, so unpainted, until the frame changes
// size. Queueing a resize anywhere on the way up did not reach them; giving
// them the place wx holds for them, as their parent's own allocation would,
// does.
#ifndef BEXIL_TOOLKIT_PLACE_H
#define BEXIL_TOOLKIT_PLACE_H

class wxWindow;

// Whether the toolkit has given the window a place; when it has not, gives it
// the window's own rectangle and returns false.
bool EnsureToolkitPlace(wxWindow* window);

// Sends the requests the toolkit holds for the display server (such as the
// map of a frame just shown) at once rather than at the next turn of the
// event loop.
void FlushToolkitRequests();

// Has the toolkit start reading the font configuration now, on a thread of
// its own, rather than when the first text is measured, which then waits
// for it.
void StartFontConfiguration();

#endif
