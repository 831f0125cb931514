// Scroll bars that stay on screen beside the contents instead of GTK 3's
// overlay bars, which fade in and out over the contents for about a second
// after every scroll and have the window under them painted at every frame of
// the fade. For a text that scrolls often, as the log does at every line.
// Does nothing on other toolkits.
#ifndef BEXIL_CLASSIC_SCROLL_BARS_H
#define BEXIL_CLASSIC_SCROLL_BARS_H

class wxWindow;

void UseClassicScrollBars(wxWindow* window);

#endif
