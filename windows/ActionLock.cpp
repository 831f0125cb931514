/*
 * The constructor disables menu items and windows and records just those it changed; the
 * destructor enables these again, so the lock lasts as long as the object. The frame is held by a
 * plain pointer and must outlive the lock, while windows are held by weak references and may be
 * destroyed meanwhile.
 */
#include "ActionLock.h"

#include <algorithm>

#include <wx/frame.h>
#include <wx/menu.h>

ActionLock::ActionLock(wxFrame* lockedFrame, const std::vector<wxMenu*>& keptMenus,
                       const std::vector<wxWindow*>& windows)
    : frame(lockedFrame), focus(wxWindow::FindFocus()) {
    if (wxMenuBar* menuBar = frame->GetMenuBar())
        for (size_t i = 0; i < menuBar->GetMenuCount(); ++i) DisableItems(menuBar->GetMenu(i), keptMenus);
    wxWindow* const focused = focus;
    for (wxWindow* window : windows) {
        // A disabled window takes no keys, Esc included, and GTK would give
        // the focus to another window; the one with the focus stays enabled
        // (the input filter keeps it from acting).
        if (!window || !window->IsThisEnabled() || window == focused) continue;
        window->Disable();
        disabledWindows.emplace_back(window);
    }
}

ActionLock::~ActionLock() {
    // Items are looked up again by identifier, so one that has left the menu bar meanwhile is
    // passed over.
    if (wxMenuBar* menuBar = frame->GetMenuBar())
        for (int id : disabledItems)
            if (wxMenuItem* item = menuBar->FindItem(id)) item->Enable(true);
    for (wxWindow* window : disabledWindows)
        if (window) window->Enable();
    wxWindow* focused = focus;
    if (focused && focused->IsShownOnScreen() && wxWindow::FindFocus() != focused) focused->SetFocus();
}

void ActionLock::DisableItems(wxMenu* menu, const std::vector<wxMenu*>& keptMenus) {
    if (std::find(keptMenus.begin(), keptMenus.end(), menu) != keptMenus.end()) return;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        // The contents are handled before the submenu's own item, hence also when that item was
        // already disabled.
        if (item->IsSubMenu()) DisableItems(item->GetSubMenu(), keptMenus);
        if (!item->IsEnabled()) continue;
        item->Enable(false);
        disabledItems.push_back(item->GetId());
    }
}
