// While an action runs nothing may start another one or change what it works
// on: every menu item of the frame's menu bar except those of the kept menus
// (the Window menu) is disabled, and so are the given windows (the action
// buttons) except the one with the keyboard focus, which must still take Esc.
// Afterwards each is as it was and the keyboard focus is back where it was.
#ifndef BEXIL_ACTION_LOCK_H
#define BEXIL_ACTION_LOCK_H

#include <vector>

#include <wx/weakref.h>
#include <wx/window.h>

class wxFrame;
class wxMenu;
class wxMenuItem;

class ActionLock {
  public:
    ActionLock(wxFrame* frame, const std::vector<wxMenu*>& keptMenus, const std::vector<wxWindow*>& windows);
    ~ActionLock();
    ActionLock(const ActionLock&) = delete;
    ActionLock& operator=(const ActionLock&) = delete;

  private:
    void DisableItems(wxMenu* menu, const std::vector<wxMenu*>& keptMenus);

    wxFrame* frame;
    // Only what this lock disabled: what was disabled before stays so.
    std::vector<int> disabledItems;
    std::vector<wxWeakRef<wxWindow>> disabledWindows;
    wxWeakRef<wxWindow> focus;
};

#endif
