// The menu item that a key is the accelerator of ("&Verify\tF7" for F7).
#ifndef BEXIL_MENU_ACCELERATOR_H
#define BEXIL_MENU_ACCELERATOR_H

class wxMenuBar;

// The command identifier of the item, in any menu or submenu of the bar, whose
// accelerator is this key code with exactly these modifiers (wxMOD_*);
// wxID_NONE when there is none.
int FindMenuAccelerator(const wxMenuBar* bar, int keyCode, int modifiers);

#endif
