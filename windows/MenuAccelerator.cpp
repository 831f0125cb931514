/*
 * Looks a key up in a menu bar by walking its menus in order, submenus included, down to the first
 * item that matches; of two items with the same accelerator the earlier one wins.
 */
#include "MenuAccelerator.h"

#include <memory>

#include <wx/accel.h>
#include <wx/menu.h>

namespace {
int FindInMenu(const wxMenu* menu, int keyCode, int modifiers) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            const int found = FindInMenu(item->GetSubMenu(), keyCode, modifiers);
            if (found != wxID_NONE) return found;
            continue;
        }
        // GetAccel hands over a new entry that the caller must delete, or null for an item without
        // an accelerator.
        const std::unique_ptr<wxAcceleratorEntry> accelerator(item->GetAccel());
        // The accelerator flags and the key modifiers share their values.
        if (accelerator && accelerator->GetKeyCode() == keyCode && accelerator->GetFlags() == modifiers)
            return item->GetId();
    }
    return wxID_NONE;
}
}  // namespace

int FindMenuAccelerator(const wxMenuBar* bar, int keyCode, int modifiers) {
    if (!bar) return wxID_NONE;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        const int found = FindInMenu(bar->GetMenu(i), keyCode, modifiers);
        if (found != wxID_NONE) return found;
    }
    return wxID_NONE;
}
