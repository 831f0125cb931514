#include "ClassicScrollBars.h"

#include <wx/window.h>

#ifdef __WXGTK3__
#include <dlfcn.h>
#endif

void UseClassicScrollBars(wxWindow* window) {
#ifdef __WXGTK3__
    // GTK is already in the process with wx; its functions are looked up there,
    // so the build needs no GTK headers. Missing (an older GTK 3): nothing to do.
    using GetType = unsigned long (*)();
    using IsA = int (*)(void* instance, unsigned long type);
    using SetOverlay = void (*)(void* scrolledWindow, int overlay);
    const auto scrolledWindowType =
        reinterpret_cast<GetType>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_type"));
    const auto isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
    const auto setOverlay =
        reinterpret_cast<SetOverlay>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_set_overlay_scrolling"));
    // A scrolled window's handle is the GtkScrolledWindow around its contents.
    void* handle = window->GetHandle();
    if (handle && scrolledWindowType && isA && setOverlay && isA(handle, scrolledWindowType()))
        setOverlay(handle, 0);
#else
    (void)window;
#endif
}
