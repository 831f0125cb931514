#pragma once

#include <wx/dataobj.h>

// Text this program has put on the clipboard. The toolkit deletes the object as
// soon as the clipboard passes to anyone else, so while one lives, the clipboard
// still holds exactly its text and a paste can take it from here instead of
// converting megabytes of text through the clipboard and back.
class OwnClipboardText : public wxTextDataObject {
  public:
    explicit OwnClipboardText(const wxString& copied);
    ~OwnClipboardText() override;
    OwnClipboardText(const OwnClipboardText&) = delete;
    OwnClipboardText& operator=(const OwnClipboardText&) = delete;

    // Puts `text` on the opened clipboard.
    static void Put(const wxString& text);
    // The text still on the clipboard from this program, or null. Ask only with
    // the clipboard open and after a request to it (such as IsSupported), which
    // lets a pending notice of lost ownership arrive first.
    static const OwnClipboardText* Current();

    const wxString& Text() const { return text; }

    // Kept here only, not also in the base: the text can be megabytes long.
    size_t GetTextLength() const override { return text.length() + 1; }
    wxString GetText() const override { return text; }
    void SetText(const wxString& replacement) override { text = replacement; }

  private:
    wxString text;
};
