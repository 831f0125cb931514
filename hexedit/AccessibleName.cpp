/*
 * Reads and sets the name and description that a window's ATK object offers. Each function fetches
 * the accessible with a reference of its own, works on it and releases it before returning. A null
 * window, or one without a native widget yet, has no accessible: setters then do nothing and
 * getters return an empty string.
 */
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

// The text object: the accessible itself, or a child with the text role; a
// reference the caller releases, or null.
AtkObject* RefTextPart(AtkObject* accessible) {
    // Takes an extra reference, so the caller can release the result in the same way whether it is
    // the accessible itself or a child.
    if (atk_object_get_role(accessible) == ATK_ROLE_TEXT) return ATK_OBJECT(g_object_ref(accessible));
    for (gint i = 0; i < atk_object_get_n_accessible_children(accessible); ++i) {
        AtkObject* child = atk_object_ref_accessible_child(accessible, i);
        // The child's reference passes to the caller; children that do not match are released
        // below. Only direct children are searched.
        if (child && atk_object_get_role(child) == ATK_ROLE_TEXT) return child;
        if (child) g_object_unref(child);
    }
    return nullptr;
}

wxString Text(const char* text) {
    // ATK gives null for a name or description that was not set; that becomes an empty string.
    return text ? wxString::FromUTF8(text) : wxString();
}
}  // namespace

void SetAccessibleName(wxWindow* window, const wxString& name) {
    AtkObject* accessible = RefAccessible(window);
    if (!accessible) return;
    atk_object_set_name(accessible, name.utf8_str());
    if (AtkObject* text = RefTextPart(accessible)) {
        atk_object_set_name(text, name.utf8_str());
        g_object_unref(text);
    }
    g_object_unref(accessible);
}

wxString GetAccessibleName(wxWindow* window) {
    AtkObject* accessible = RefAccessible(window);
    if (!accessible) return wxString();
    // Copied into a wxString before the release, because the characters belong to the accessible.
    const wxString name = Text(atk_object_get_name(accessible));
    g_object_unref(accessible);
    return name;
}

wxString GetAccessibleTextName(wxWindow* window) {
    AtkObject* accessible = RefAccessible(window);
    if (!accessible) return wxString();
    AtkObject* text = RefTextPart(accessible);
    const wxString name = text ? Text(atk_object_get_name(text)) : wxString();
    if (text) g_object_unref(text);
    g_object_unref(accessible);
    return name;
}

void SetAccessibleDescription(wxWindow* window, const wxString& description) {
    AtkObject* accessible = RefAccessible(window);
    if (!accessible) return;
    atk_object_set_description(accessible, description.utf8_str());
    g_object_unref(accessible);
}

wxString GetAccessibleDescription(wxWindow* window) {
    AtkObject* accessible = RefAccessible(window);
    if (!accessible) return wxString();
    const wxString description = Text(atk_object_get_description(accessible));
    g_object_unref(accessible);
    return description;
}
