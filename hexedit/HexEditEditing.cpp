// Keys, typing, filling a selection, the clipboard and the change callback.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>

#include "ByteText.h"
#include "CopyText.h"
#include "HexEdit.h"
#include "OwnClipboardText.h"

// The editor takes exactly its own keys; every other key goes on, to the
// menu accelerators and mnemonics and to the keyboard navigation.
void HexEdit::OnChar(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool ctrl = event.ControlDown(), shift = event.ShiftDown(), alt = event.AltDown();
    // Erasing overwrites with zero: one digit in the hexadecimal area, a whole byte, written as an
    // escape, in the character area. Over a selection EnterText repeats it, so all the selected
    // bytes are cleared.
    const wxString erase = hexColumn ? wxString("0") : wxString("\\x00");
    const bool printable = key >= 0x20 && key <= 0x7E && !ctrl && !alt;
    caret->Restart();
    // Typing and erasing keys continue a run; any other key ends it before acting, even one that
    // is then passed on.
    if (!printable && key != WXK_BACK && key != WXK_DELETE && key != WXK_NUMPAD_DELETE) EndTypingRun();
    switch (key) {
        case WXK_BACK:
            EnterText(erase, true);
            // This comes before FinishEdit, because drawing the view turns bytes still pending
            // into a step of their own and the run would end at each key.
            RecordTyping();
            FinishEdit();
            return;
        case WXK_DELETE:
        case WXK_NUMPAD_DELETE:
            EnterText(erase, false);
            RecordTyping();
            FinishEdit();
            return;
        case WXK_LEFT:
        case WXK_NUMPAD_LEFT:
            MoveLeft();
            FinishMove(shift);
            return;
        case WXK_RIGHT:
        case WXK_NUMPAD_RIGHT:
            MoveRight();
            FinishMove(shift);
            return;
        case WXK_UP:
        case WXK_NUMPAD_UP:
            MoveUp();
            FinishMove(shift);
            return;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            MoveDown();
            FinishMove(shift);
            return;
        case WXK_HOME:
        case WXK_NUMPAD_HOME:
            // A line has 2 * bytesPerLine positions, and the division drops the place within it.
            // With 16 bytes per line, cursor 45 gives 45 / 32 * 32 = 32.
            cursor = ctrl ? 0 : cursor / (2 * bytesPerLine) * 2 * bytesPerLine;
            EnsureCursorVisible();
            FinishMove(shift);
            return;
        case WXK_END:
        case WXK_NUMPAD_END:
            if (ctrl)
                MoveDataEnd();
            else
                MoveLineEnd();
            FinishMove(shift);
            return;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP:
            MovePageUp();
            FinishMove(shift);
            return;
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN:
            MovePageDown();
            FinishMove(shift);
            return;
        default:
            break;
    }
    if (printable) {
        EnterText(wxString(wxUniChar(key)), false);
        RecordTyping();
        FinishEdit();
    } else if (key == WXK_TAB && !ctrl && !alt) {
        // Cursor and selection stay, so the other area becomes active at the same byte.
        hexColumn = !hexColumn;
        UpdateView();
    } else if (key == 3 && !shift && !alt) {  // Ctrl+C
        // With Ctrl held, a letter arrives as its place in the alphabet: C is 3, V is 22, Z is 26.
        CopySelection();
    } else if (key == 22 && !shift && !alt) {  // Ctrl+V
        Paste();
    } else if (key == 1 && !shift && !alt) {  // Ctrl+A
        SelectAll();
    } else if (key == 26 && !alt) {  // Ctrl+Z, with Shift: redo
        if (shift)
            Redo();
        else
            Undo();
    } else if (key == 25 && !shift && !alt) {  // Ctrl+Y
        Redo();
    } else if (key == 6 && !shift && !alt) {  // Ctrl+F
        ShowFind();
    } else if (key == 7 && !shift && !alt) {  // Ctrl+G
        AskGoTo();
    } else if (key == WXK_F3 && !ctrl && !alt) {
        FindAgain(!shift);
    } else {
        // Without Skip the key would end here and never reach the menus.
        event.Skip();
    }
}

// Called after the cursor has moved. Extending leaves the anchor where it was, and coming back to
// it ends the selection; any other move takes the anchor along, so that a later Shift move starts
// from the right place.
void HexEdit::FinishMove(bool extendSelection) {
    if (extendSelection) {
        selectionEnd = cursor;
        selecting = selectionAnchor != cursor;
    } else {
        selectionAnchor = cursor;
        selecting = false;
    }
    UpdateView();
}

void HexEdit::FinishEdit() {
    // Filling a selection leaves it standing, so its anchor must not move; after plain typing the
    // anchor follows the cursor.
    if (!selecting) selectionAnchor = cursor;
    NotifyChangeAndShow();
}

void HexEdit::NotifyChangeAndShow() {
    // An owner that took the change has drawn the view already.
    const unsigned long drawn = viewUpdates;
    NotifyChange();
    if (viewUpdates == drawn) UpdateView();
}

// With nobody listening the range is dropped, or it would keep growing and reach a later listener
// with old edits in it. With a callback it stays until TakeUserChange is called, and later writes
// are merged into it.
void HexEdit::NotifyChange() {
    if (notifyChange && changeCallback)
        changeCallback(changeContext);
    else
        userChange = ByteRange();
}

HexEdit::ByteRange HexEdit::TakeUserChange() {
    const ByteRange taken = userChange;
    userChange = ByteRange();
    return taken;
}

// Records the write twice: for history and drawing through Touch, and for the owner in
// `userChange`. That range has no gaps, so writes to bytes 2 to 3 and 10 to 11 are handed over as
// [2, 12).
void HexEdit::UserWrote(int firstByte, int endByte) {
    Touch(firstByte, endByte);
    userChange.Add(std::max(firstByte, 0), std::min(endByte, byteCount));
}

void HexEdit::SelectAll() {
    selectionAnchor = 0;
    MoveDataEnd();
    selectionEnd = cursor;
    selecting = true;
    UpdateView();
}

// The guard matters because the methods below index `buffer` at the cursor unchecked. Nothing is
// recorded, announced or drawn here; the callers do that afterwards.
void HexEdit::EnterText(const wxString& text, bool backward) {
    if (byteCount == 0) return;
    if (hexColumn)
        EnterHexDigits(text, backward);
    else
        EnterCharacters(text, backward);
}

void HexEdit::EnterHexDigits(const wxString& text, bool backward) {
    const std::vector<unsigned char> digits = HexDigits(text);
    if (digits.empty()) return;
    if (selecting) {
        // The digits repeat, whole copies after one another, over the selected bytes.
        const int lo = SelectionLow(), hi = SelectionHigh();
        const std::size_t count = digits.size();
        std::size_t next = 0;  // wraps round the digits without a division per byte
        const auto take = [&] {
            const int digit = digits[next];
            if (++next == count) next = 0;
            return digit;
        };
        // An odd number of digits runs on across the bytes: 1 2 3 over three bytes gives 12 31 23.
        for (int k = 0; k <= hi - lo; ++k) {
            // The high digit is taken in a statement of its own, since C++ does not fix which of
            // two calls in one sum runs first.
            const int high = take();
            buffer[static_cast<std::size_t>(lo + k)] = static_cast<unsigned char>(high * 16 + take());
        }
        UserWrote(lo, hi + 1);
        return;
    }
    // The view follows the cursor's first step and its last: the same view as
    // following every step, without scrolling once per digit of a long paste.
    bool moved = false;
    const int start = cursor / 2;
    for (int digit : digits) {
        // Only the digit under the cursor is replaced. Entering A on 5C gives AC at an even
        // position and 5A at an odd one.
        unsigned char& byte = buffer[static_cast<std::size_t>(cursor / 2)];
        if (cursor % 2 == 0)
            byte = static_cast<unsigned char>((byte & 0x0F) | digit << 4);
        else
            byte = static_cast<unsigned char>((byte & 0xF0) | digit);
        // The limits are tested after the write, so the digit at either end is still entered and
        // the rest of the text is dropped. The cursor thus stays between 0 and LastNibble.
        if (backward) {
            if (cursor == 0) break;
            --cursor;
        } else {
            if (cursor == LastNibble()) break;
            ++cursor;
        }
        if (!moved) EnsureCursorVisible();
        moved = true;
    }
    // Start and cursor are both included, whichever way it moved. A low digit typed in byte 4
    // leaves the cursor in byte 5, giving [4, 6); the untouched byte only costs a comparison.
    UserWrote(std::min(start, cursor / 2), std::max(start, cursor / 2) + 1);
    if (moved) EnsureCursorVisible();
}

void HexEdit::EnterCharacters(const wxString& text, bool backward) {
    const std::vector<unsigned char> bytes = CharacterBytes(text);
    if (bytes.empty()) return;
    if (selecting) {
        const int lo = SelectionLow(), hi = SelectionHigh();
        std::size_t next = 0;
        for (int k = 0; k <= hi - lo; ++k) {
            buffer[static_cast<std::size_t>(lo + k)] = bytes[next];
            if (++next == bytes.size()) next = 0;
        }
        UserWrote(lo, hi + 1);
        return;
    }
    bool moved = false;  // as for the digits: the view follows the first step and the last
    const int start = cursor / 2;
    for (unsigned char byte : bytes) {
        buffer[static_cast<std::size_t>(cursor / 2)] = byte;
        if (backward) {
            // Either digit of byte 0 counts as the start, and below either digit of the last byte
            // as the end. Other moves land on a high digit: from 7 back to 4, or from 5 on to 6.
            if (cursor <= 1) break;
            cursor = cursor / 2 * 2 - 2;
        } else {
            if (cursor >= 2 * byteCount - 2) break;
            cursor = cursor / 2 * 2 + 2;
        }
        if (!moved) EnsureCursorVisible();
        moved = true;
    }
    UserWrote(std::min(start, cursor / 2), std::max(start, cursor / 2) + 1);
    if (moved) EnsureCursorVisible();
}

// What EnterText does with the text of these bytes in the area's form, without the text.
void HexEdit::EnterBytes(const std::vector<unsigned char>& bytes) {
    if (byteCount == 0 || bytes.empty()) return;
    if (selecting) {
        const int lo = SelectionLow(), hi = SelectionHigh();
        std::size_t next = 0;
        for (int p = lo; p <= hi; ++p) {
            buffer[static_cast<std::size_t>(p)] = bytes[next];
            if (++next == bytes.size()) next = 0;
        }
        UserWrote(lo, hi + 1);
        return;
    }
    const int start = cursor / 2;
    // Bytes that would run past the end of the memory are dropped.
    const int count = static_cast<int>(std::min(bytes.size(), static_cast<std::size_t>(byteCount - start)));
    std::copy(bytes.begin(), bytes.begin() + count, buffer.begin() + start);
    UserWrote(start, start + count);
    // The steps are positions, two per byte, capped by the memory size before the cast to int. In
    // a 16-byte memory with the cursor at 28, four bytes give 8 steps; the hexadecimal area ends
    // at 31, so the cursor passes 29 and stops at 31, while the character area stops at 30.
    const int steps = 2 * static_cast<int>(std::min(bytes.size(), static_cast<std::size_t>(byteCount)));
    const int end = hexColumn ? LastNibble() : 2 * byteCount - 2;
    const int first = std::min(cursor + (hexColumn ? 1 : 2), end);
    const int last = static_cast<int>(std::min<long long>(static_cast<long long>(cursor) + steps, end));
    if (last == cursor) return;
    // Visiting the first and the last position scrolls the view as entering the same text would.
    cursor = first;
    EnsureCursorVisible();
    cursor = last;
    EnsureCursorVisible();
}

void HexEdit::PasteText(const wxString& text) {
    // Copied only when there is something to take out: the text can be megabytes long.
    if (hexColumn && (text.find("0x") != wxString::npos || text.find("0X") != wxString::npos)) {
        // The 0 of each prefix is itself a hexadecimal digit and must not be entered: "0x12 0x34"
        // becomes "12 34".
        wxString digits = text;
        digits.Replace("0x", "");
        digits.Replace("0X", "");
        EnterText(digits, false);
    } else {
        EnterText(text, false);
    }
    NotifyChange();
}

void HexEdit::Paste() {
    if (!wxTheClipboard->Open()) return;
    bool pasted = false;
    // Asking first also lets a pending notice that the clipboard passed elsewhere arrive.
    if (wxTheClipboard->IsSupported(wxDF_TEXT) || wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
        wxTextDataObject received;
        if (const OwnClipboardText* own = OwnClipboardText::Current()) {
            // The bytes themselves when their text would give them back: in
            // the area it was copied from, and in the hexadecimal one from a
            // whole byte on.
            if (own->Hexadecimal() == hexColumn && (selecting || !hexColumn || cursor % 2 == 0)) {
                EnterBytes(own->Bytes());
                NotifyChange();
            } else {
                // From a low digit each pasted byte straddles two: 12 puts 1 into the low digit
                // here and 2 into the next high digit, which EnterBytes cannot do.
                PasteText(own->Text());
            }
            pasted = true;
        } else if (wxTheClipboard->GetData(received)) {
            PasteText(received.GetText());
            pasted = true;
        }
        // As after typing, the anchor follows the cursor unless a selection was filled.
        if (pasted && !selecting) selectionAnchor = cursor;
    }
    wxTheClipboard->Close();
    if (pasted) UpdateView();
}

wxString HexEdit::FormatCopyText(int first, int last, bool hexadecimal) const {
    // The leading :: picks the free function, as the bare name would mean this method. `last` is
    // included, hence the + 1 in the length.
    return ::FormatCopyText(buffer.data() + first, static_cast<std::size_t>(last - first + 1), hexadecimal,
                            CopyLayout{bytesPerLine, wordWidth});
}

void HexEdit::CopySelection() {
    // Without a selection the clipboard keeps what it had.
    if (!selecting) return;
    CopyBytes(SelectionLow(), SelectionHigh(), hexColumn);
}
