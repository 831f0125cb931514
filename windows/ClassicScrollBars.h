// Scroll bars that stay on screen beside the contents instead of GTK 3's
// overlay bars, which fade in and out over the contents for about a second
// after every scroll and have the window under them painted at every frame of
// the fade. Every tool window's scrolling content has them: the log scrolls at
// every line, the hint and the grids when they are filled and sized, the
// memory editor at every page; a fade after a start or a read kept the program
// busy for a second. Does nothing on other toolkits.
#ifndef BEXIL_CLASSIC_SCROLL_BARS_H
#define BEXIL_CLASSIC_SCROLL_BARS_H

class wxWindow;

void UseClassicScrollBars(wxWindow* window);

#endif
