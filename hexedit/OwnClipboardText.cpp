#include "OwnClipboardText.h"

#include <utility>

#include <wx/clipbrd.h>

namespace {
const OwnClipboardText* current = nullptr;
}

OwnClipboardText::OwnClipboardText(std::vector<unsigned char> copied, bool hexadecimal_, CopyLayout layout_)
    : bytes(std::move(copied)), hexadecimal(hexadecimal_), layout(layout_) {
    current = this;
}

OwnClipboardText::~OwnClipboardText() {
    if (current == this) current = nullptr;
}

void OwnClipboardText::Put(std::vector<unsigned char> copied, bool hexadecimal, CopyLayout layout) {
    // A clipboard that refused us would otherwise keep the object and make it look current.
    if (!wxTheClipboard->SetData(new OwnClipboardText(std::move(copied), hexadecimal, layout)))
        wxTheClipboard->Clear();
}

const OwnClipboardText* OwnClipboardText::Current() {
#ifdef __WXGTK__
    return current;
#else
    // Elsewhere the toolkit may keep the object after losing the clipboard.
    return nullptr;
#endif
}

wxString OwnClipboardText::Text() const {
    if (replaced) return replacement;
    return FormatCopyText(bytes.data(), bytes.size(), hexadecimal, layout);
}

void OwnClipboardText::SetText(const wxString& text) {
    replaced = true;
    replacement = text;
    std::vector<unsigned char>().swap(bytes);
    if (current == this) current = nullptr;  // no longer bytes of ours
}
