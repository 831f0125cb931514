// The hex editor control of a memory window: one memory shown as address,
// hexadecimal and character columns under a header line, edited in place.
//
// The owner reads and writes `buffer` directly (word after word, most
// significant byte first) and calls Redraw. The buffer never changes size:
// typing, deleting and pasting overwrite bytes; nothing is inserted.
//
// Positions are counted in nibbles: byte index x 2 for the high digit, + 1
// for the low digit. In the character area only the byte matters.
//
// The editor takes its own keys (moves, Backspace, Delete, typing, Tab and
// Shift+Tab between the areas, Ctrl+C, Ctrl+V, Ctrl+A) and lets every other
// key go on to the menus and the window switching. A click gives it the focus.
#ifndef BEXIL_HEX_EDIT_H
#define BEXIL_HEX_EDIT_H

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/scrolwin.h>

class HexEdit : public wxScrolledWindow {
  public:
    // Called after every edit of the buffer by the user, with changeContext.
    using ChangeCallback = void (*)(void* context);

    HexEdit(wxWindow* parent, int wordCount, int wordWidth);
    ~HexEdit() override;

    // Brings the caret up to date, draws the whole visible view again from
    // `buffer` and has it painted.
    void Redraw();

    // The control redraws from its own first visible word; it never moves pixels.
    void ScrollWindow(int, int, const wxRect* = nullptr) override {}

    // Editing, as the key and mouse handlers use it.
    // Overwrites at the cursor (moving it) or fills the selection.
    void EnterText(const wxString& text, bool backward);
    // EnterText with the text of a paste ("0x" prefixes dropped in the hexadecimal area), then NotifyChange.
    void PasteText(wxString text);
    // Puts the selected bytes on the clipboard in the text form of the active area.
    void CopySelection();
    void NotifyChange();
    // Sets the active area and the cursor from a point in client pixels.
    void PositionToCursor(int x, int y);
    // Scrolls so that the cursor's line is on screen (without repainting).
    void EnsureCursorVisible();
    void MoveLeft();
    void MoveRight();
    void MoveUp();
    void MoveDown();
    void MoveLineEnd();
    void MoveDataEnd();
    void MovePageUp();
    void MovePageDown();

    // Texts as drawn: the header line, and one data line (address, hexadecimal
    // words and characters) starting at word `firstWord` with `perLine` words.
    wxString FormatHeader(int perLine) const;
    wxString FormatLine(int firstWord, int perLine) const;
    // The clipboard text of bytes first to last in the hexadecimal or the character form.
    wxString FormatCopyText(int first, int last, bool hexadecimal) const;

    int ByteCount() const { return byteCount; }
    int WordsPerLine() const { return wordsPerLine; }
    int BytesPerLine() const { return bytesPerLine; }
    int AddressDigits() const { return addressDigits; }
    int TopWord() const { return topWord; }
    int MaxTopWord() const { return maxTopWord; }
    int Cursor() const { return cursor; }
    bool HexColumn() const { return hexColumn; }
    int SelectionAnchor() const { return selectionAnchor; }
    int SelectionEnd() const { return selectionEnd; }
    bool Selecting() const { return selecting; }
    const wxFont& Font() const { return font; }
    int CharWidth() const { return charWidth; }
    int CharHeight() const { return charHeight; }
    int VisibleLines() const { return visibleLines; }
    // A copy of the whole view as last rendered, taken the way it goes to the screen.
    wxBitmap Picture() const;

    const int wordCount;
    const int wordWidth;
    std::vector<unsigned char> buffer;
    bool notifyChange = false;
    void* changeContext = nullptr;
    ChangeCallback changeCallback = nullptr;

  private:
    static constexpr int maxWordsPerLine = 16;

    // Display (HexEdit.cpp, HexEditRender.cpp).
    void UpdateLayout();
    void CreateBackBuffer();
    void Render();
    void RenderDataLine(wxDC& dc, int row, int firstWord);
    void RenderCursorBoxes(wxDC& dc);
    void UpdateCaret();
    wxString FormatAddress(int word) const;
    wxString FormatHexPiece(int firstWord, int perLine) const;
    wxString FormatCharacterPiece(int firstWord, int perLine) const;
    int HexWidth() const { return wordsPerLine * (2 * wordWidth + 1); }
    int SelectionLow() const;
    int SelectionHigh() const;
    int LastNibble() const { return 2 * byteCount - 1; }

    // Editing (HexEditEditing.cpp, HexEditNavigation.cpp).
    void EnterHexDigits(const wxString& text, bool backward);
    void EnterCharacters(const wxString& text, bool backward);
    void Paste();
    bool StartsEscape(int first, int last) const;
    void SelectAll();
    void FinishMove(bool extendSelection);
    void FinishEdit();

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);

    const int byteCount;
    int wordsPerLine = 1;
    int bytesPerLine;
    int addressDigits;
    int topWord = 0;
    int maxTopWord = 0;
    int cursor = 0;
    bool hexColumn = true;
    int selectionAnchor = 0;
    int selectionEnd = 0;
    bool selecting = false;
    wxFont font;
    int charWidth = 1;
    int charHeight = 1;
    int visibleLines = 1;
    std::unique_ptr<wxMemoryDC> backDC;
    std::unique_ptr<wxBitmap> backBitmap;

    wxDECLARE_EVENT_TABLE();
};

#endif
