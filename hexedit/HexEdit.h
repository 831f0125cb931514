// The hex editor control of a memory window: one memory shown as address,
// hexadecimal and character columns. The owner reads and writes `buffer`
// directly (word after word, most significant byte first) and calls Redraw.
//
// This is the read-only display; editing, selection and the clipboard come
// with the full editor, which keeps these members.
#ifndef BEXIL_HEX_EDIT_H
#define BEXIL_HEX_EDIT_H

#include <vector>

#include <wx/font.h>
#include <wx/scrolwin.h>

class HexEdit : public wxScrolledWindow {
  public:
    // Called after every edit of the buffer by the user, with changeContext.
    using ChangeCallback = void (*)(void* context);

    HexEdit(wxWindow* parent, int wordCount, int wordWidth);

    // Draws the whole visible view again from `buffer`.
    void Redraw();

    std::vector<unsigned char> buffer;
    int wordCount;
    int wordWidth;
    bool notifyChange = false;
    void* changeContext = nullptr;
    ChangeCallback changeCallback = nullptr;

    // The text of one data line as drawn: address, hexadecimal words and
    // characters, starting at word `firstWord` with `wordsPerLine` words.
    wxString FormatLine(int firstWord, int wordsPerLine) const;
    wxString FormatHeader(int wordsPerLine) const;
    int WordsPerLine() const { return wordsPerLine; }

  private:
    void UpdateLayout();
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnScroll(wxScrollWinEvent& event);

    wxFont font;
    int addressDigits;
    int charWidth = 8;
    int charHeight = 16;
    int wordsPerLine = 1;
    wxDECLARE_EVENT_TABLE();
};

#endif
