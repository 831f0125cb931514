#include "AccessibleName.h"

#include <atk/atk.h>

#include <wx/window.h>

namespace {
// The window's accessible object, with a reference the caller releases.
AtkObject* RefAccessible(wxWindow* window) {
    // A GTK widget implements the accessibility interface itself.
    WXWidget widget = window ? window->GetHandle() : nullptr;
    return widget ? atk_implementor_ref_accessible(ATK_IMPLEMENTOR(widget)) : nullptr;
}
}  // namespace

void SetAccessibleName(wxWindow* window, const wxString& name) {
    AtkObject* accessible = RefAccessible(window);
    if (!accessible) return;
    atk_object_set_name(accessible, name.utf8_str());
    g_object_unref(accessible);
}

wxString GetAccessibleName(wxWindow* window) {
    AtkObject* accessible = RefAccessible(window);
    if (!accessible) return wxString();
    const char* name = atk_object_get_name(accessible);
    const wxString text = name ? wxString::FromUTF8(name) : wxString();
    g_object_unref(accessible);
    return text;
}
