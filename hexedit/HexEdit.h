// The hex editor control of a memory window: one memory shown as address,
// hexadecimal and character columns under a header line, edited in place.
//
// The owner reads and writes `buffer` directly (word after word, most
// significant byte first) and calls Redraw, naming the bytes it wrote when it
// wrote only some. The buffer never changes size: typing, deleting and
// pasting overwrite bytes; nothing is inserted.
//
// Positions are counted in nibbles: byte index x 2 for the high digit, + 1
// for the low digit. In the character area only the byte matters.
//
// The editor takes its own keys (moves, Backspace, Delete, typing, Tab and
// Shift+Tab between the areas, Ctrl+C, Ctrl+V, Ctrl+A, Ctrl+Z, Ctrl+Y and
// Ctrl+Shift+Z, Ctrl+F, F3 and Shift+F3, Ctrl+G, the Menu key) and lets every
// other key go on to the menus and the window switching. A click gives it the
// focus; a right click opens its menu of commands.
//
// Every change of the buffer, the user's or the owner's, becomes one step of
// the undo history when the editor is next drawn (Redraw). Only the bytes
// written since are looked at, so a key costs what it changed and what the
// view shows, whatever the size of the memory. Bytes that differ
// from the contents last marked unchanged (MarkUnchanged) are drawn in another
// colour; the editor sends EVT_HEX_EDIT_CHANGES when it comes to have such
// bytes or no longer has any.
#ifndef BEXIL_HEX_EDIT_H
#define BEXIL_HEX_EDIT_H

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/scrolwin.h>

#include "EditHistory.h"
#include "HexCaret.h"

class FindDialog;
class wxMenu;

// The commands of the editor's menu, also used as the items' identifiers.
enum HexEditCommand {
    HEX_EDIT_UNDO = 500,
    HEX_EDIT_REDO,
    HEX_EDIT_COPY,
    HEX_EDIT_COPY_HEX,
    HEX_EDIT_COPY_TEXT,
    HEX_EDIT_PASTE,
    HEX_EDIT_SELECT_ALL,
    HEX_EDIT_FIND,
    HEX_EDIT_FIND_NEXT,
    HEX_EDIT_FIND_PREVIOUS,
    HEX_EDIT_GO_TO,
    HEX_EDIT_LAST_COMMAND = HEX_EDIT_GO_TO
};

// Appends the editor's commands, with their keys, to a menu.
void AppendHexEditCommands(wxMenu* menu);

// Sent (and passed on to the parents) when the editor comes to have changed
// bytes (GetInt() 1) or no longer has any (0).
wxDECLARE_EVENT(EVT_HEX_EDIT_CHANGES, wxCommandEvent);

class HexEdit : public wxScrolledWindow {
  public:
    // Called after every edit of the buffer by the user, with changeContext.
    using ChangeCallback = void (*)(void* context);

    HexEdit(wxWindow* parent, int wordCount, int wordWidth);
    ~HexEdit() override;

    // A range of bytes [begin, end).
    struct ByteRange {
        int begin = 0;
        int end = 0;
        bool Empty() const { return begin >= end; }
        void Add(int first, int last) {
            if (Empty()) {
                begin = first;
                end = last;
            } else {
                begin = std::min(begin, first);
                end = std::max(end, last);
            }
        }
    };

    // After the owner wrote any bytes of `buffer`: brings the caret up to
    // date, draws the whole visible view again from `buffer` and has it painted.
    void Redraw();
    // The same after the owner wrote only bytes [firstByte, endByte).
    void Redraw(int firstByte, int endByte);

    // The control redraws from its own first visible word; it never moves pixels.
    void ScrollWindow(int, int, const wxRect* = nullptr) override {}

    // Editing, as the key and mouse handlers use it.
    // Overwrites at the cursor (moving it) or fills the selection.
    void EnterText(const wxString& text, bool backward);
    // EnterText with the text of a paste ("0x" prefixes dropped in the hexadecimal area), then NotifyChange.
    void PasteText(const wxString& text);
    // Puts the selected bytes on the clipboard in the text form of the active area.
    void CopySelection();
    void NotifyChange();
    // The bytes the user changed since the last call (the change callback asks).
    ByteRange TakeUserChange();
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

    // The commands of the editor's menu and the Edit menu.
    void RunCommand(int command);
    bool CanRun(int command) const;
    void Undo();
    void Redo();
    bool CanUndo() const { return history.CanUndo(); }
    bool CanRedo() const { return history.CanRedo(); }
    void Paste();
    void SelectAll();
    // Puts bytes first to last on the clipboard in the hexadecimal or the character form.
    void CopyBytes(int first, int last, bool hexadecimal);
    // The cursor on the first byte of a word, without a selection; false (and
    // nothing moved) when the memory has no such word.
    bool GoToWord(unsigned long long word);
    // Asks for an address and goes there; an address outside the memory is refused with a message.
    void AskGoTo();
    // Shows the find window with the last search.
    void ShowFind();
    // Searches for the search of the find window from the cursor (forward: from
    // the byte after the start of the selection), wrapping at the end, and
    // selects the match; says "Not found." in the find window otherwise.
    bool FindAgain(bool forward);
    // Selects bytes first to last, the cursor on the last, and scrolls them into view.
    void SelectBytes(int first, int last);
    FindDialog* GetFindDialog() const { return findDialog; }
    // The last search: its text, and whether it is hexadecimal bytes or characters.
    wxString findText;
    bool findHexadecimal = true;

    // Changes since the contents last marked unchanged.
    void MarkUnchanged();
    bool HasChanges() const { return changedBytes > 0; }
    bool ByteChanged(int p) const {
        return buffer[static_cast<std::size_t>(p)] != baseline[static_cast<std::size_t>(p)];
    }
    // Where the cursor is, the selection and the word under the cursor, for the status line.
    wxString StatusText() const;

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
    // The blinking cursor cell (drawn over the picture while the editor has the focus).
    const HexCaret& Caret() const { return *caret; }

    const int wordCount;
    const int wordWidth;
    std::vector<unsigned char> buffer;
    bool notifyChange = false;
    void* changeContext = nullptr;
    ChangeCallback changeCallback = nullptr;

  private:
    static constexpr int maxWordsPerLine = 16;

    // What a data row of the view shows besides the values of its bytes: a
    // row keeps its pixels while its look stays and none of its bytes is written.
    struct RowLook {
        int firstWord = -1;
        // The row's selected bytes, first to last (-1: none).
        int selectedFirst = -1;
        int selectedLast = -1;
        // The cursor's byte when it is on the row (-1: elsewhere).
        int cursorByte = -1;
        bool operator==(const RowLook& other) const {
            return firstWord == other.firstWord && selectedFirst == other.selectedFirst &&
                   selectedLast == other.selectedLast && cursorByte == other.cursorByte;
        }
        bool operator!=(const RowLook& other) const { return !(*this == other); }
    };
    // The colours of the texts, as the back buffer's graphics context draws them.
    struct TextStyles {
        wxGraphicsFont plain, changed, highlighted, header;
        wxGraphicsBrush highlight, headerBackground, stripe, window;
    };

    // Display (HexEdit.cpp, HexEditRender.cpp).
    void UpdateLayout();
    // Draws the view; the bytes written since the last time become history.
    void UpdateView();
    // Bytes [firstByte, endByte) of `buffer` were written.
    void Touch(int firstByte, int endByte);
    void CreateBackBuffer();
    // Draws what changed in the back buffer and has those parts painted.
    void Render();
    RowLook LookOf(int row) const;
    void PrepareStyles();
    // Draws data row `row` (0: the line under the header) with its look, over
    // the blank row when `fromBlank`; otherwise first clears it, from the right
    // of the address when `keepAddress`.
    void RenderRow(wxDC& dc, int row, const RowLook& look, bool fromBlank, bool keepAddress);
    void RenderDataLine(int row, int firstWord);
    void RenderCursorBoxes(wxDC& dc);
    void FillRect(int x, int y, int width, int height, const wxGraphicsBrush& brush);
    // A text at a character column of a pixel line, on a background of its own when given.
    void DrawRun(const wxString& text, int column, int y, const wxGraphicsFont& colour,
                 const wxGraphicsBrush* background = nullptr);
    // The size of a text of `length` characters in the editor's font.
    wxSize TextSize(int length);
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
    // Writes the bytes at the cursor (moving it) or repeats them over the selection.
    void EnterBytes(const std::vector<unsigned char>& bytes);
    // The user wrote bytes [firstByte, endByte).
    void UserWrote(int firstByte, int endByte);
    // The buffer's changes since the last call become one undo step, which
    // ends a run of typing.
    void RecordChanges();
    // The same for typed keys: a run of them, until the cursor moves by other
    // means or another command runs, is one step.
    void RecordTyping();
    void EndTypingRun();
    // Keeps changedBytes right when bytes [firstByte, endByte) of `recorded` become `now`.
    void CountChanges(int firstByte, int endByte, const unsigned char* now);
    void ApplyStep(std::size_t offset, const std::vector<unsigned char>& bytes);
    void UpdateChanged();
    void ReportFind(const wxString& result, bool failed);
    std::optional<std::vector<unsigned char>> SearchPattern() const;
    void FinishMove(bool extendSelection);
    void FinishEdit();
    // NotifyChange, then UpdateView unless the owner's Redraw did it.
    void NotifyChangeAndShow();

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCommand(wxCommandEvent& event);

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
    // What the back buffer shows: the look of each data row, the bytes written
    // since it was drawn, and whether it must be drawn whole.
    std::vector<RowLook> drawnRows;
    ByteRange staleBytes;
    bool staleView = true;
    TextStyles styles;
    std::vector<wxSize> textSizes;
    EditHistory history;
    // The buffer as the history knows it, and as it was last marked unchanged.
    std::vector<unsigned char> recorded;
    std::vector<unsigned char> baseline;
    // Where `buffer` may differ from `recorded`; the user's writes not yet taken by the owner.
    ByteRange pending;
    ByteRange userChange;
    // Bytes of `recorded` that differ from `baseline`, and whether the last event said there were any.
    std::size_t changedBytes = 0;
    bool changed = false;
    unsigned long viewUpdates = 0;
    bool typingRun = false;
    // What accessibility tools were last told of the cursor.
    wxString accessibleStatus;
    FindDialog* findDialog = nullptr;
    std::unique_ptr<HexCaret> caret;
    bool focused = false;

    wxDECLARE_EVENT_TABLE();
};

#endif
