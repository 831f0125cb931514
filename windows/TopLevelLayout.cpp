#include "TopLevelLayout.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#ifdef __WXGTK3__
#include <dlfcn.h>
#endif

void LayOutTopLevelAgain(wxWindow* window) {
#ifdef __WXGTK3__
    // GTK is in the process with wx; its function is looked up there, so the
    // build needs no GTK headers.
    using QueueResize = void (*)(void* widget);
    const auto queueResize = reinterpret_cast<QueueResize>(dlsym(RTLD_DEFAULT, "gtk_widget_queue_resize"));
    wxWindow* topLevel = window ? wxGetTopLevelParent(window) : nullptr;
    if (queueResize && topLevel && topLevel->GetHandle()) queueResize(topLevel->GetHandle());
#else
    (void)window;
#endif
}
