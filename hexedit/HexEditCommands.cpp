// The editor's commands beyond typing: undo and redo, the marks of changed
// bytes, go to, find, copy in either form, its menu and the status text.
#include <algorithm>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>

#include "ByteSearch.h"
#include "ByteText.h"
#include "FindDialog.h"
#include "GoToDialog.h"
#include "HexEdit.h"
#include "OwnClipboardText.h"

// Carries out the editor's commands on the shared cursor, selection and buffer, and turns written
// bytes into undo steps. Menu choices arrive in OnCommand and pass through RunCommand, which
// closes a run of typing before it starts the command. Three byte arrays work together: `buffer`
// holds the current bytes, `recorded` what the history knows, and `baseline` the contents last
// marked unchanged. New writes wait in `pending` until a recording method compares them with
// `recorded`. The changed-byte count must be adjusted before `recorded` takes the new bytes, since
// it is kept from the difference between old and new.
wxDEFINE_EVENT(EVT_HEX_EDIT_CHANGES, wxCommandEvent);

// OnContextMenu enables the identifiers from HEX_EDIT_UNDO to HEX_EDIT_LAST_COMMAND in one loop,
// so a command added to that range needs an item here too.
void AppendHexEditCommands(wxMenu* menu) {
    menu->Append(HEX_EDIT_UNDO, "&Undo\tCtrl+Z", "Undo the last change of the memory");
    menu->Append(HEX_EDIT_REDO, "&Redo\tCtrl+Y", "Redo the change undone last");
    menu->AppendSeparator();
    menu->Append(HEX_EDIT_COPY, "&Copy\tCtrl+C", "Copy the selection as the active area shows it");
    menu->Append(HEX_EDIT_COPY_HEX, "Copy as &Hexadecimal", "Copy the selection as hexadecimal bytes");
    menu->Append(HEX_EDIT_COPY_TEXT, "Copy as &Text", "Copy the selection as characters");
    menu->Append(HEX_EDIT_PASTE, "&Paste\tCtrl+V", "Paste over the bytes at the cursor or the selection");
    menu->Append(HEX_EDIT_SELECT_ALL, "Select &All\tCtrl+A", "Select the whole memory");
    menu->AppendSeparator();
    menu->Append(HEX_EDIT_FIND, "&Find...\tCtrl+F", "Find bytes or text in the memory");
    menu->Append(HEX_EDIT_FIND_NEXT, "Find &Next\tF3", "Find the next match");
    menu->Append(HEX_EDIT_FIND_PREVIOUS, "Find Pre&vious\tShift+F3", "Find the previous match");
    menu->Append(HEX_EDIT_GO_TO, "&Go to Address...\tCtrl+G", "Move the cursor to an address");
}

void HexEdit::RunCommand(int command) {
    EndTypingRun();
    switch (command) {
        case HEX_EDIT_UNDO:
            Undo();
            break;
        case HEX_EDIT_REDO:
            Redo();
            break;
        case HEX_EDIT_COPY:
            CopySelection();
            break;
        case HEX_EDIT_COPY_HEX:
        case HEX_EDIT_COPY_TEXT:
            // The selection ends mean something only while `selecting` is set; both are byte
            // indexes and the last byte is included.
            if (selecting) CopyBytes(SelectionLow(), SelectionHigh(), command == HEX_EDIT_COPY_HEX);
            break;
        case HEX_EDIT_PASTE:
            Paste();
            break;
        case HEX_EDIT_SELECT_ALL:
            SelectAll();
            break;
        case HEX_EDIT_FIND:
            ShowFind();
            break;
        case HEX_EDIT_FIND_NEXT:
        case HEX_EDIT_FIND_PREVIOUS:
            FindAgain(command == HEX_EDIT_FIND_NEXT);
            break;
        case HEX_EDIT_GO_TO:
            AskGoTo();
            break;
        default:
            break;
    }
}

// The default case covers paste, select all, find and go to, which need only a memory that has
// bytes.
bool HexEdit::CanRun(int command) const {
    switch (command) {
        case HEX_EDIT_UNDO:
            return CanUndo();
        case HEX_EDIT_REDO:
            return CanRedo();
        case HEX_EDIT_COPY:
        case HEX_EDIT_COPY_HEX:
        case HEX_EDIT_COPY_TEXT:
            return selecting;
        default:
            return byteCount > 0;
    }
}

void HexEdit::OnCommand(wxCommandEvent& event) {
    RunCommand(event.GetId());
}

void HexEdit::OnContextMenu(wxContextMenuEvent& event) {
    if (!HasFocus()) SetFocus();
    wxMenu menu;
    AppendHexEditCommands(&menu);
    for (int command = HEX_EDIT_UNDO; command <= HEX_EDIT_LAST_COMMAND; ++command)
        menu.Enable(command, CanRun(command));
    wxPoint at = event.GetPosition();
    if (at == wxDefaultPosition) {
        // From the keyboard: under the cursor's line.
        const int row = cursor / 2 / bytesPerLine - topWord / wordsPerLine + 2;
        // With 16 bytes and 4 words to a line, cursor byte 40 and top word 4 give 2 - 1 + 2 = 3:
        // the header and two data lines lie above the menu. The limit keeps it at the bottom of
        // the view when the cursor is scrolled out below.
        at = wxPoint((addressDigits + 2) * charWidth, std::min(row, visibleLines) * charHeight);
    } else {
        at = ScreenToClient(at);
    }
    // PopupMenu returns only once the menu is closed, so the menu can live on the stack.
    PopupMenu(&menu, at);
}

void HexEdit::RecordChanges() {
    if (pending.Empty()) return;
    const ByteRange range = pending;
    pending = ByteRange();
    // Must come before the copy into `recorded`, whose old bytes tell which ones were already
    // counted as changed.
    CountChanges(range.begin, range.end, buffer.data() + range.begin);
    if (history.RecordDifference(recorded.data(), buffer.data(), static_cast<std::size_t>(range.begin),
                                 static_cast<std::size_t>(range.end))) {
        std::copy(buffer.begin() + range.begin, buffer.begin() + range.end, recorded.begin() + range.begin);
        typingRun = false;
    }
}

// The first key of a run starts a new history step and sets `typingRun`; later keys extend that
// step. When the history reports no step, the flag stays as it was.
void HexEdit::RecordTyping() {
    if (pending.Empty()) return;
    const ByteRange range = pending;
    pending = ByteRange();
    CountChanges(range.begin, range.end, buffer.data() + range.begin);
    const auto from = static_cast<std::size_t>(range.begin), to = static_cast<std::size_t>(range.end);
    const bool step = typingRun ? history.ExtendLast(recorded.data(), buffer.data(), from, to)
                                : history.RecordDifference(recorded.data(), buffer.data(), from, to);
    if (!step) return;
    std::copy(buffer.begin() + range.begin, buffer.begin() + range.end, recorded.begin() + range.begin);
    typingRun = true;
}

// Adjusts the total without scanning the memory. `now` starts at firstByte, not at byte 0. For a
// baseline byte 10, going from 10 to 20 adds one, 20 to 30 takes one off and adds it again, and 30
// to 10 takes one off.
void HexEdit::CountChanges(int firstByte, int endByte, const unsigned char* now) {
    for (int p = firstByte; p < endByte; ++p) {
        const auto at = static_cast<std::size_t>(p);
        const unsigned char base = baseline[at];
        changedBytes -= recorded[at] != base ? 1 : 0;
        changedBytes += now[p - firstByte] != base ? 1 : 0;
    }
}

void HexEdit::EndTypingRun() {
    RecordChanges();
    // RecordChanges clears the flag only when it recorded a step, so it is cleared here for the
    // other cases.
    typingRun = false;
}

// Writes `buffer` and `recorded` alike and leaves `pending` alone, so an undo or redo does not
// become a new step itself. The bytes are marked stale for drawing and as a user change for the
// owner before the notification goes out.
void HexEdit::ApplyStep(std::size_t offset, const std::vector<unsigned char>& bytes) {
    const auto first = static_cast<int>(offset), end = first + static_cast<int>(bytes.size());
    CountChanges(first, end, bytes.data());
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + static_cast<std::ptrdiff_t>(offset));
    std::copy(bytes.begin(), bytes.end(), recorded.begin() + static_cast<std::ptrdiff_t>(offset));
    staleBytes.Add(first, end);
    userChange.Add(first, end);
    cursor = 2 * first;
    selectionAnchor = cursor;
    selecting = false;
    EnsureCursorVisible();
    NotifyChangeAndShow();
}

// Writes not yet recorded become a step first, so they are what gets undone rather than being
// overwritten by an older step.
void HexEdit::Undo() {
    EndTypingRun();
    if (const EditHistory::Step* step = history.Undo()) ApplyStep(step->offset, step->before);
}

void HexEdit::Redo() {
    EndTypingRun();
    if (const EditHistory::Step* step = history.Redo()) ApplyStep(step->offset, step->after);
}

void HexEdit::MarkUnchanged() {
    // The owner may have written any bytes; it marks them unchanged after a
    // read, an open, a write or a save, each a whole memory anyway.
    Touch(0, byteCount);
    RecordChanges();
    // `recorded` must already match `buffer` here. Otherwise the zero count below would be wrong,
    // and a later CountChanges would subtract bytes it never contained. The history is kept, so an
    // undo after this can bring changed bytes back.
    baseline = buffer;
    changedBytes = 0;
    UpdateView();
}

// Sends the event only when the count passes between zero and nonzero; going from 3 to 5 changed
// bytes sends nothing. `changed` is set first, so a handler that leads back here does not send it
// twice.
void HexEdit::UpdateChanged() {
    const bool now = changedBytes > 0;
    if (now == changed) return;
    changed = now;
    wxCommandEvent event(EVT_HEX_EDIT_CHANGES, GetId());
    event.SetEventObject(this);
    event.SetInt(changed ? 1 : 0);
    ProcessWindowEvent(event);
}

void HexEdit::CopyBytes(int first, int last, bool hexadecimal) {
    if (!wxTheClipboard->Open()) return;
    // `last` is included, hence the + 1: bytes 4 to 7 copy four bytes.
    OwnClipboardText::Put(std::vector<unsigned char>(buffer.begin() + first, buffer.begin() + last + 1),
                          hexadecimal, CopyLayout{bytesPerLine, wordWidth});
    wxTheClipboard->Close();
}

bool HexEdit::GoToWord(unsigned long long word) {
    // Compared at full width before the cast to int, so a huge address cannot be cut down to a
    // valid word. With 4-byte words, word 3 puts the cursor on nibble 24, which is byte 12.
    if (word >= static_cast<unsigned long long>(wordCount)) return false;
    cursor = 2 * wordWidth * static_cast<int>(word);
    EnsureCursorVisible();
    FinishMove(false);
    return true;
}

void HexEdit::AskGoTo() {
    if (wordCount == 0) return;
    GoToDialog dialog(this, static_cast<unsigned long long>(wordCount));
    if (dialog.ShowModal() == wxID_OK) GoToWord(dialog.GetWord());
}

void HexEdit::ShowFind() {
    if (!findDialog) findDialog = new FindDialog(wxGetTopLevelParent(this), this);
    findDialog->Present();
}

std::optional<std::vector<unsigned char>> HexEdit::SearchPattern() const {
    if (findHexadecimal) return ParseHexPattern(findText);
    std::vector<unsigned char> bytes = CharacterBytes(findText);
    // An empty pattern would pass FindAgain's whole-word check and give a selection that ends
    // before it starts.
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

void HexEdit::ReportFind(const wxString& result, bool failed) {
    // A failure is said in the find window, which comes up for it.
    if (failed && !(findDialog && findDialog->IsShown())) ShowFind();
    if (findDialog) findDialog->SetResult(result);
}

bool HexEdit::FindAgain(bool forward) {
    if (findText.empty()) {
        ShowFind();
        return false;
    }
    const std::optional<std::vector<unsigned char>> pattern = SearchPattern();
    if (!pattern) {
        ReportFind(findHexadecimal ? "Type hexadecimal bytes, such as DE AD BE EF." : "Type a text to find.",
                   true);
        return false;
    }
    // In a memory of words a match is whole words.
    if (pattern->size() % static_cast<std::size_t>(wordWidth) != 0) {
        ReportFind(wxString::Format("Find whole %d-bit words: %d hexadecimal digits or %d characters each.",
                                    8 * wordWidth, 2 * wordWidth, wordWidth),
                   true);
        return false;
    }
    // Starting one byte after the selection's start, not after its end, moves past the current
    // match yet still allows one that overlaps it. With the last byte selected, the start equals
    // the buffer's size.
    const int from = selecting ? SelectionLow() + (forward ? 1 : 0) : cursor / 2;
    const std::optional<std::size_t> at =
        FindBytes(buffer.data(), buffer.size(), *pattern, static_cast<std::size_t>(from), forward,
                  static_cast<std::size_t>(wordWidth));
    if (!at) {
        ReportFind("Not found.", true);
        return false;
    }
    SelectBytes(static_cast<int>(*at), static_cast<int>(*at + pattern->size()) - 1);
    // Where the status line counts: bytes, or words.
    const unsigned address = static_cast<unsigned>(*at) / static_cast<unsigned>(wordWidth);
    ReportFind(wxString::Format(wordWidth > 1 ? "Found at word 0x%X." : "Found at byte 0x%X.", address),
               false);
    return true;
}

void HexEdit::SelectBytes(int first, int last) {
    // The first byte comes into view before the last, so a match longer than the view shows its start.
    cursor = 2 * last + (hexColumn ? 1 : 0);
    EnsureCursorVisible();
    const int lastCursor = cursor;
    cursor = 2 * first;
    EnsureCursorVisible();
    cursor = lastCursor;
    // The ends cover both digits of each byte: bytes 12 to 15 give nibbles 24 and 31, which halve
    // back to 12 and 15.
    selectionAnchor = 2 * first;
    selectionEnd = 2 * last + 1;
    selecting = true;
    UpdateView();
}

wxString HexEdit::StatusText() const {
    if (byteCount == 0) return wxString();
    const int digits = 2 * wordWidth;
    const int word = cursor / digits;
    unsigned long long value = 0;
    // The most significant byte comes first, so bytes 12 34 give 0x1234. The value holds words of
    // up to eight bytes.
    for (int b = 0; b < wordWidth; ++b)
        value = value << 8 | buffer[static_cast<std::size_t>(word * wordWidth + b)];
    wxString text = wxString::Format("Address 0x%x  Value 0x%0*llX (%llu)", word, digits, value, value);
    if (selecting) {
        const int lo = SelectionLow(), hi = SelectionHigh();
        // Counts in bytes, while the address before it counts in words.
        text << wxString::Format("  Selection byte 0x%x, %d bytes", lo, hi - lo + 1);
    }
    return text;
}
