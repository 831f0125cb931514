#include "ToolkitPlace.h"

#include <wx/window.h>

#ifdef __WXGTK3__
#include <dlfcn.h>

namespace {
// GTK is in the process with wx; its functions are looked up there, so the
// build needs no GTK headers.
template <typename Function>
Function GtkFunction(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

struct Allocation {
    int x, y, width, height;
};
}  // namespace
#endif

bool EnsureToolkitPlace(wxWindow* window) {
#ifdef __WXGTK3__
    using AllocatedWidth = int (*)(void* widget);
    using Preferred = void (*)(void* widget, int* minimum, int* natural);
    using SizeAllocate = void (*)(void* widget, Allocation* allocation);
    static const auto allocatedWidth = GtkFunction<AllocatedWidth>("gtk_widget_get_allocated_width");
    static const auto preferredWidth = GtkFunction<Preferred>("gtk_widget_get_preferred_width");
    static const auto preferredHeight = GtkFunction<Preferred>("gtk_widget_get_preferred_height");
    static const auto sizeAllocate = GtkFunction<SizeAllocate>("gtk_widget_size_allocate");
    void* widget = window ? window->GetHandle() : nullptr;
    if (!widget || !allocatedWidth || !preferredWidth || !preferredHeight || !sizeAllocate) return true;
    const wxRect place = window->GetRect();
    // A widget never allocated reports a width of 1.
    if (place.width <= 1 || allocatedWidth(widget) > 1) return true;
    // GTK wants the sizes asked for before a size is given.
    int minimum = 0, natural = 0;
    preferredWidth(widget, &minimum, &natural);
    preferredHeight(widget, &minimum, &natural);
    Allocation allocation{place.x, place.y, place.width, place.height};
    sizeAllocate(widget, &allocation);
    window->Refresh();
    return false;
#else
    (void)window;
    return true;
#endif
}

void FlushToolkitRequests() {
#ifdef __WXGTK3__
    using DefaultDisplay = void* (*)();
    using Flush = void (*)(void* display);
    static const auto defaultDisplay = GtkFunction<DefaultDisplay>("gdk_display_get_default");
    static const auto flush = GtkFunction<Flush>("gdk_display_flush");
    if (!defaultDisplay || !flush) return;
    if (void* display = defaultDisplay()) flush(display);
#endif
}

void StartFontConfiguration() {
#ifdef __WXGTK3__
    // The default font map reads the configuration on a thread it starts
    // when it is made.
    using DefaultFontMap = void* (*)();
    static const auto defaultFontMap = GtkFunction<DefaultFontMap>("pango_cairo_font_map_get_default");
    if (defaultFontMap) defaultFontMap();
#endif
}
