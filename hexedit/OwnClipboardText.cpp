#include "OwnClipboardText.h"

#include <wx/clipbrd.h>

namespace {
const OwnClipboardText* current = nullptr;
}

OwnClipboardText::OwnClipboardText(const wxString& copied) : text(copied) {
    current = this;
}

OwnClipboardText::~OwnClipboardText() {
    if (current == this) current = nullptr;
}

void OwnClipboardText::Put(const wxString& text) {
    // A clipboard that refused us would otherwise keep the object and make it look current.
    if (!wxTheClipboard->SetData(new OwnClipboardText(text))) wxTheClipboard->Clear();
}

const OwnClipboardText* OwnClipboardText::Current() {
#ifdef __WXGTK__
    return current;
#else
    // Elsewhere the toolkit may keep the object after losing the clipboard.
    return nullptr;
#endif
}
