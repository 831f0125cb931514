#pragma once

#include <vector>

#include <wx/dataobj.h>

#include "CopyText.h"

// Bytes this program has put on the clipboard, as the hexadecimal or the
// character text of the area they were copied from. The toolkit deletes the
// object as soon as the clipboard passes to anyone else, so while one lives,
// the clipboard still holds exactly its bytes and a paste can take them from
// here instead of converting megabytes of text through the clipboard and back.
// Only the bytes are kept: the text, four times their size or more, is made
// when another program asks for it and let go afterwards.
class OwnClipboardText : public wxTextDataObject {
  public:
    OwnClipboardText(std::vector<unsigned char> copied, bool hexadecimal, CopyLayout layout);
    ~OwnClipboardText() override;
    OwnClipboardText(const OwnClipboardText&) = delete;
    OwnClipboardText& operator=(const OwnClipboardText&) = delete;

    // Puts the bytes on the opened clipboard.
    static void Put(std::vector<unsigned char> copied, bool hexadecimal, CopyLayout layout);
    // What is still on the clipboard from this program, or null. Ask only with
    // the clipboard open and after a request to it (such as IsSupported), which
    // lets a pending notice of lost ownership arrive first.
    static const OwnClipboardText* Current();

    const std::vector<unsigned char>& Bytes() const { return bytes; }
    bool Hexadecimal() const { return hexadecimal; }
    wxString Text() const;

    size_t GetTextLength() const override { return Text().length() + 1; }
    wxString GetText() const override { return Text(); }
    void SetText(const wxString& replacement) override;

  private:
    std::vector<unsigned char> bytes;
    bool hexadecimal;
    CopyLayout layout;
    // A text given in place of the bytes (the toolkit receiving into the object).
    bool replaced = false;
    wxString replacement;
};
