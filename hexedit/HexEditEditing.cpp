// Keys, typing, filling a selection, the clipboard and the change callback.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "ByteText.h"
#include "HexEdit.h"
#include "OwnClipboardText.h"

// The editor takes exactly its own keys; every other key goes on, to the
// menu accelerators and mnemonics and to the keyboard navigation.
void HexEdit::OnChar(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool ctrl = event.ControlDown(), shift = event.ShiftDown(), alt = event.AltDown();
    const wxString erase = hexColumn ? wxString("0") : wxString("\\x00");
    const bool printable = key >= 0x20 && key <= 0x7E && !ctrl && !alt;
    caret->Restart();
    if (!printable && key != WXK_BACK && key != WXK_DELETE && key != WXK_NUMPAD_DELETE) EndTypingRun();
    switch (key) {
        case WXK_BACK:
            EnterText(erase, true);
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
        hexColumn = !hexColumn;
        Redraw();
    } else if (key == 3 && !shift && !alt) {  // Ctrl+C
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
        event.Skip();
    }
}

void HexEdit::FinishMove(bool extendSelection) {
    if (extendSelection) {
        selectionEnd = cursor;
        selecting = selectionAnchor != cursor;
    } else {
        selectionAnchor = cursor;
        selecting = false;
    }
    Redraw();
}

void HexEdit::FinishEdit() {
    if (!selecting) selectionAnchor = cursor;
    NotifyChange();
    Redraw();
}

void HexEdit::NotifyChange() {
    if (notifyChange && changeCallback) changeCallback(changeContext);
}

void HexEdit::SelectAll() {
    selectionAnchor = 0;
    MoveDataEnd();
    selectionEnd = cursor;
    selecting = true;
    Redraw();
}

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
        for (int k = 0; k <= hi - lo; ++k) {
            const int high = take();
            buffer[static_cast<std::size_t>(lo + k)] = static_cast<unsigned char>(high * 16 + take());
        }
        return;
    }
    // The view follows the cursor's first step and its last: the same view as
    // following every step, without scrolling once per digit of a long paste.
    bool moved = false;
    for (int digit : digits) {
        unsigned char& byte = buffer[static_cast<std::size_t>(cursor / 2)];
        if (cursor % 2 == 0)
            byte = static_cast<unsigned char>((byte & 0x0F) | digit << 4);
        else
            byte = static_cast<unsigned char>((byte & 0xF0) | digit);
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
        return;
    }
    bool moved = false;  // as for the digits: the view follows the first step and the last
    for (unsigned char byte : bytes) {
        buffer[static_cast<std::size_t>(cursor / 2)] = byte;
        if (backward) {
            if (cursor <= 1) break;
            cursor = cursor / 2 * 2 - 2;
        } else {
            if (cursor >= 2 * byteCount - 2) break;
            cursor = cursor / 2 * 2 + 2;
        }
        if (!moved) EnsureCursorVisible();
        moved = true;
    }
    if (moved) EnsureCursorVisible();
}

void HexEdit::PasteText(const wxString& text) {
    // Copied only when there is something to take out: the text can be megabytes long.
    if (hexColumn && (text.find("0x") != wxString::npos || text.find("0X") != wxString::npos)) {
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
            PasteText(own->Text());
            pasted = true;
        } else if (wxTheClipboard->GetData(received)) {
            PasteText(received.GetText());
            pasted = true;
        }
        if (pasted && !selecting) selectionAnchor = cursor;
    }
    wxTheClipboard->Close();
    if (pasted) Redraw();
}

// Whether the bytes from `first` read as "x" and two hexadecimal digits, so that a
// backslash in front of them would paste back as one escaped byte.
bool HexEdit::StartsEscape(int first, int last) const {
    if (last - first < 2) return false;
    // As code points: a byte above 0x7F must not pass through the locale's character conversion.
    const auto at = [&](int p) { return wxUniChar(static_cast<int>(buffer[static_cast<std::size_t>(p)])); };
    return at(first) == 'x' && IsHexDigit(at(first + 1)) && IsHexDigit(at(first + 2));
}

wxString HexEdit::FormatCopyText(int first, int last, bool hexadecimal) const {
    static const char digits[] = "0123456789ABCDEF";
    const auto escaped = [&](int p) {
        const unsigned char byte = buffer[static_cast<std::size_t>(p)];
        return byte < 0x20 || byte > 0x7E || (byte == '\\' && StartsEscape(p + 1, last));
    };
    const std::size_t count = static_cast<std::size_t>(last - first + 1);
    std::size_t length = hexadecimal ? 3 * count - 1 : count;
    if (!hexadecimal)
        for (int p = first; p <= last; ++p) length += escaped(p) ? 3 : 0;

    // Written in place: the text of a whole memory is megabytes long.
    wxString text;
    {
        wxStringBufferLength place(text, length);
        wxChar* out = place;
        int lineLeft = bytesPerLine, wordLeft = wordWidth;
        for (int p = first; p <= last; ++p) {
            const unsigned char byte = buffer[static_cast<std::size_t>(p)];
            if (!hexadecimal) {
                if (escaped(p)) {
                    *out++ = '\\';
                    *out++ = 'x';
                    *out++ = digits[byte >> 4];
                    *out++ = digits[byte & 0x0F];
                } else {
                    *out++ = byte;
                }
                continue;
            }
            *out++ = digits[byte >> 4];
            *out++ = digits[byte & 0x0F];
            if (p == last) break;
            // Counted down rather than divided: this runs once per byte.
            if (--lineLeft == 0) {
                *out++ = '\n';
                lineLeft = bytesPerLine;
                wordLeft = wordWidth;
            } else if (--wordLeft == 0) {
                *out++ = ' ';
                wordLeft = wordWidth;
            }
        }
        place.SetLength(static_cast<std::size_t>(out - static_cast<wxChar*>(place)));
    }
    return text;
}

void HexEdit::CopySelection() {
    if (!selecting) return;
    CopyBytes(SelectionLow(), SelectionHigh(), hexColumn);
}
