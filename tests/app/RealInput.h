// Real mouse and keyboard input through the X server, as a user gives it,
// and what the X server shows on the screen.
#ifndef BEXIL_TEST_REAL_INPUT_H
#define BEXIL_TEST_REAL_INPUT_H

#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

class HexEdit;
class wxTopLevelWindow;
class wxWindow;

void ClickAt(const wxPoint& screen);
// A click on a point given in the window's client coordinates.
void ClickOn(wxWindow* window, const wxPoint& point);
void ClickInTheMiddle(wxWindow* window);
// A double click on a point given in the window's client coordinates.
void DoubleClickOn(wxWindow* window, const wxPoint& point);
// A click on the high digit of a byte that the editor shows.
void ClickByte(HexEdit* editor, int byte);
// One notch of the mouse wheel towards the user, at the pointer.
void WheelDown();
void Press(int key, int modifiers = 0);
// What a window manager sends when the user clicks the window's close box.
void ClickCloseBox(wxTopLevelWindow* window);
// Gives the X input focus to the window, as a window manager does to a new
// one; the program itself chooses which of its controls gets the keys.
void FocusAsAWindowManagerDoes(wxTopLevelWindow* window);
void Type(const wxString& text);

// Whether the keyboard focus is in the window or one of its children.
bool HoldsFocus(wxWindow* window);
// What the X server shows: the pixels of a rectangle of the screen (three
// bytes each), the colour of one point as "r,g,b", the number of colours in
// a rectangle.
std::vector<unsigned char> ScreenPixels(const wxRect& area);
std::string ScreenColour(const wxPoint& at);
int ScreenColourCount(const wxRect& area);

#endif
