// Copy and paste in both text forms through the real clipboard of this process.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "EditorInFrame.h"
#include "OwnClipboardText.h"

namespace {
class HexEditClipboard : public EditorInFrame {
  protected:
    // The clipboard takes ownership of the data object, so it is not deleted here. The test goes
    // on if opening fails, since the ASSERT ends just this helper.
    static void PutOnClipboard(const wxString& text) {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
    // Failures come back as bracketed text, so a comparison that fails shows the reason.
    static wxString ClipboardText() {
        if (!wxTheClipboard->Open()) return "(cannot open)";
        wxTextDataObject data;
        const bool got = wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        return got ? data.GetText() : wxString("(no text)");
    }
    // Writes into the buffer without any editing keys, so no change is reported. The bytes must
    // not outnumber the buffer.
    void Fill(const std::vector<unsigned char>& bytes) {
        std::copy(bytes.begin(), bytes.end(), editor->buffer.begin());
    }
    // A byte's value equals its position, up to 255, so copied text shows which bytes were taken.
    static std::vector<unsigned char> Counting(int count) {
        std::vector<unsigned char> bytes;
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<unsigned char>(i));
        return bytes;
    }
};
}  // namespace

TEST_F(HexEditClipboard, PasteOverwritesAtTheCursorOrFillsTheSelection) {
    // Without a selection the cursor ends behind the pasted digits or bytes, counted in nibbles:
    // three digits give 3, three characters give 6. An odd last digit keeps the low nibble, so 123
    // over EE EE gives 12 3E. A selection is filled by repeating the text: 123 over five bytes
    // runs 12 31 23 12 31, and the cursor stays at its end, nibble 9.
    const struct {
        const char* what;
        bool hexArea;
        int selectFirst, selectLast;  // -1: no selection, cursor at byte 0
        const wchar_t* text;
        std::vector<unsigned char> bytes;  // from byte 0
        int cursor;
    } cases[] = {
        {"digits over a selection", true, 0, 4, L"123", {0x12, 0x31, 0x23, 0x12, 0x31, 0xEE}, 9},
        {"0x prefixes and separators", true, -1, -1, L"0x12, 0x34", {0x12, 0x34, 0xEE}, 4},
        {"upper-case prefix and line feeds", true, -1, -1, L"0XaB\n0Xcd", {0xAB, 0xCD, 0xEE}, 4},
        {"no digits at all", true, -1, -1, L"xyz", {0xEE, 0xEE}, 0},
        {"an odd number of digits", true, -1, -1, L"123", {0x12, 0x3E, 0xEE}, 3},
        {"characters with an escaped byte", false, -1, -1, L"A\\x00B", {0x41, 0x00, 0x42, 0xEE}, 6},
        {"a backslash near the end is a byte",
         false,
         -1,
         -1,
         L"AB\\x4",
         {0x41, 0x42, 0x5C, 0x78, 0x34, 0xEE},
         10},
        {"an escape needs a lower-case x", false, -1, -1, L"\\X41", {0x5C, 0x58, 0x34, 0x31, 0xEE}, 8},
        {"an escape needs two digits", false, -1, -1, L"\\x4g", {0x5C, 0x78, 0x34, 0x67, 0xEE}, 8},
        {"a character above U+00FF", false, -1, -1, L"\u20ac!", {0xFF, 0x21, 0xEE}, 4},
        {"characters over a selection", false, 1, 3, L"\\x01z", {0xEE, 0x01, 0x7A, 0x01, 0xEE}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEditor(8, 1, 70, 5);
        // No pasted text yields EE, so a byte still holding it was not touched.
        std::fill(editor->buffer.begin(), editor->buffer.end(), 0xEE);
        int changes = 0;
        editor->changeContext = &changes;
        editor->changeCallback = CountChanges;
        editor->notifyChange = true;
        if (!c.hexArea) UseCharacterArea();
        if (c.selectFirst >= 0) SelectBytes(c.selectFirst, c.selectLast);
        const int anchor = editor->SelectionAnchor();
        PutOnClipboard(c.text);
        // Ctrl+V arrives as the control character 22, V being the 22nd letter. Ctrl+C is 3 in the
        // same way.
        Key(22, wxMOD_CONTROL);
        EXPECT_EQ(Bytes(0, static_cast<int>(c.bytes.size())), c.bytes);
        EXPECT_EQ(editor->Cursor(), c.cursor);
        // A paste reports one change however many bytes it writes. That includes the text without
        // digits, which leaves the bytes as they were.
        EXPECT_EQ(changes, 1);
        if (c.selectFirst >= 0) {
            EXPECT_TRUE(editor->Selecting());
            EXPECT_EQ(editor->SelectionAnchor(), anchor);
        } else {
            // The anchor moves along with the cursor, so nothing is selected after the paste.
            EXPECT_EQ(editor->SelectionAnchor(), c.cursor);
        }
        // The editor holds the address of changes, which ends with this round, so the window has
        // to go first. MakeEditor would also overwrite the pointers to it.
        DestroyTopLevelWindows();
    }
}

TEST_F(HexEditClipboard, APasteStopsAtTheEndOfTheBuffer) {
    MakeEditor(4, 1, 70, 5);
    // Nibble 5 is the low digit of byte 2, which leaves room for three digits of the eight
    // nibbles. 1, 2 and 3 are stored, the rest is dropped, and the cursor rests on the last
    // nibble, 7, not behind it.
    GoTo(5);
    PutOnClipboard("123456789");
    Key(22, wxMOD_CONTROL);
    EXPECT_EQ(Bytes(0, 4), (std::vector<unsigned char>{0x00, 0x00, 0x01, 0x23}));
    EXPECT_EQ(editor->Cursor(), 7);
}

TEST_F(HexEditClipboard, CopyPutsTheSelectionInTheFormOfTheActiveArea) {
    // Lines and word groups are counted from the first selected byte, not from the editor's own
    // rows. Bytes 3 to 20 are 18 bytes and break after 16. With two-byte words a selection from
    // byte 1 starts with 0102, although those bytes belong to two different words.
    const struct {
        const char* what;
        int wordCount, wordWidth, columns;
        bool hexArea;
        int first, last;
        const char* text;
    } cases[] = {
        {"characters with escapes", 128, 1, 70, false, 0x41, 0x43, "A\\x0AC"},
        {"twenty one-byte words, 16 per line", 32, 1, 70, true, 0, 19,
         "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n10 11 12 13"},
        {"grouping counts from the first selected byte", 32, 1, 70, true, 3, 20,
         "03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12\n13 14"},
        {"two-byte words keep their bytes together", 16, 2, 62, true, 1, 20,
         "0102 0304 0506 0708 090A 0B0C 0D0E 0F10\n1112 1314"},
        {"one byte", 32, 1, 70, true, 7, 7, "07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEditor(c.wordCount, c.wordWidth, c.columns, 5);
        // The expected line feeds come after 16 bytes, so another row length would make the texts
        // below meaningless.
        ASSERT_EQ(editor->BytesPerLine(), 16);
        Fill(Counting(c.wordCount * c.wordWidth));
        // The letter B becomes a line feed, which the character form has to write as \x0A. The
        // size check keeps the cases with 32 bytes from writing past their buffer.
        if (editor->ByteCount() > 0x42) editor->buffer[0x42] = 0x0A;
        if (!c.hexArea) UseCharacterArea();
        // A copy that did nothing would otherwise leave the text of an earlier case to be
        // compared.
        PutOnClipboard("before");
        SelectBytes(c.first, c.last);
        Key(3, wxMOD_CONTROL);
        EXPECT_EQ(ClipboardText(), c.text);
        DestroyTopLevelWindows();
    }
}

TEST_F(HexEditClipboard, ABackslashThatWouldReadAsAnEscapeIsCopiedEscaped) {
    // Copied plainly, the four bytes of \x41 would paste back as the single byte 41. Writing the
    // backslash as \x5C prevents that, and it is needed just where an x and two hexadecimal digits
    // follow.
    const struct {
        std::vector<unsigned char> bytes;
        const char* text;
    } cases[] = {
        {{'\\', 'x', '4', '1'}, "\\x5Cx41"},
        {{'\\', 'x', '4', 'g'}, "\\x4g"},
        {{'C', ':', '\\', 'p'}, "C:\\p"},
        {{'a', '\\', 'x', '4'}, "a\\x4"},       // the escape would need a byte beyond the selection
        {{'\\', 'x', '4', 0xC0}, "\\x4\\xC0"},  // a byte above 0x7F is no digit, in any locale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MakeEditor(16, 1, 70, 5);
        Fill(c.bytes);
        UseCharacterArea();
        SelectBytes(0, 3);
        Key(3, wxMOD_CONTROL);
        EXPECT_EQ(ClipboardText(), c.text);
        // Byte 8 lies clear of the source in bytes 0 to 3, so the check cannot pass by finding the
        // original bytes.
        GoTo(2 * 8);
        Key(22, wxMOD_CONTROL);
        EXPECT_EQ(Bytes(8, 4), c.bytes) << "pasted back at byte 8";
        DestroyTopLevelWindows();
    }
}

TEST_F(HexEditClipboard, CopyWithoutASelectionLeavesTheClipboardAlone) {
    MakeEditor(16, 1, 70, 5);
    PutOnClipboard("before");
    GoTo(4);
    Key(3, wxMOD_CONTROL);
    EXPECT_EQ(ClipboardText(), "before");
    // Adding Shift changes nothing here: there is still no selection to copy.
    Key(3, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(ClipboardText(), "before");
}

TEST_F(HexEditClipboard, CopiedTextPastesBackToTheSameBytes) {
    for (bool hexArea : {true, false}) {
        SCOPED_TRACE(hexArea);
        MakeEditor(64, 2, 62, 6);
        // These values sit on both sides of the printable ASCII range, whose ends are 20 and 7E.
        // The character form therefore has to carry plain characters and escapes in one text.
        const std::vector<unsigned char> original = {0x00, 0x41, 0x7F, 0x20, 0xFF, 0x0A, 0x7E, 0x80};
        Fill(original);
        if (!hexArea) UseCharacterArea();
        SelectBytes(0, 7);
        Key(3, wxMOD_CONTROL);
        Key(WXK_HOME, wxMOD_CONTROL);
        KeyTimes(WXK_DOWN, 2);  // byte 32
        Key(22, wxMOD_CONTROL);
        EXPECT_EQ(Bytes(32, 8), original);
        DestroyTopLevelWindows();
    }
}

// The editor takes its own copy straight back only while that copy is still
// what the clipboard holds.
TEST_F(HexEditClipboard, APasteAfterAnotherProgramCopiedTakesThatProgramsText) {
    MakeEditor(16, 1, 70, 5);
    Fill({0x11, 0x22, 0x33, 0x44});
    SelectBytes(0, 3);
    Key(3, wxMOD_CONTROL);

    // xclip takes the clipboard and serves "a1 b2" until someone else takes it.
    // Only events are pumped meanwhile: a clipboard request of ours still
    // waiting when the owner changes trips the toolkit.
    ASSERT_EQ(std::system("printf 'a1 b2' | xclip -selection clipboard -i"), 0);
    // Events must be handled before this process learns that it lost the clipboard. A paste sent
    // too early could still take the editor's own four bytes.
    ASSERT_TRUE(PumpUntil([] { return OwnClipboardText::Current() == nullptr; }));
    GoTo(2 * 8);
    Key(22, wxMOD_CONTROL);
    // The third byte tells the sources apart: the editor's own copy would have put 33 there.
    EXPECT_EQ(Bytes(8, 3), (std::vector<unsigned char>{0xA1, 0xB2, 0x00}));

    // Copying again takes the clipboard back (and ends xclip).
    SelectBytes(0, 1);
    Key(3, wxMOD_CONTROL);
    GoTo(2 * 12);
    Key(22, wxMOD_CONTROL);
    EXPECT_EQ(Bytes(12, 3), (std::vector<unsigned char>{0x11, 0x22, 0x00}));
    EXPECT_EQ(ClipboardText(), "11 22");
}

// The editor's own copy pastes as its text would, in either area and from any
// digit: the bytes themselves where the text gives them back, the text elsewhere.
TEST_F(HexEditClipboard, AnOwnCopyPastesAsItsTextWouldInEitherArea) {
    // The same two bytes, 41 5C, are copied in each case. As hexadecimal they make the text "41
    // 5C", which is five characters in the character area. From nibble 65 the digits shift by half
    // a byte and give 04 15 C0. Over bytes 32 to 36 the pair repeats and is cut after its fifth
    // byte.
    const struct {
        const char* what;
        bool copyInHexArea, pasteInHexArea;
        int pasteNibble;                   // where the cursor is for the paste
        int selectLast;                    // -1: no selection; else bytes from the cursor's to this one
        std::vector<unsigned char> bytes;  // from byte 32
    } cases[] = {
        {"hexadecimal into the hexadecimal area", true, true, 64, -1, {0x41, 0x5C, 0x00}},
        {"hexadecimal from a low digit", true, true, 65, -1, {0x04, 0x15, 0xC0}},
        {"hexadecimal as characters", true, false, 64, -1, {'4', '1', ' ', '5', 'C', 0x00}},
        {"characters into the character area", false, false, 64, -1, {0x41, 0x5C, 0x00}},
        {"characters as hexadecimal digits", false, true, 64, -1, {0xA0, 0x00}},  // "A\\": one digit
        {"repeated over a longer selection", true, true, 64, 36, {0x41, 0x5C, 0x41, 0x5C, 0x41, 0x00}},
        {"cut off at the end", true, true, 126, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEditor(64, 1, 62, 6);
        Fill({0x41, 0x5C});
        if (!c.copyInHexArea) UseCharacterArea();
        SelectBytes(0, 1);
        Key(3, wxMOD_CONTROL);
        // The area has to be chosen before GoTo, because the size of a cursor step depends on it.
        if (c.pasteInHexArea != editor->HexColumn()) Key(WXK_TAB);
        GoTo(c.pasteNibble);
        if (c.selectLast >= 0) {
            const int step = editor->HexColumn() ? 1 : 2;
            // From nibble 64 to byte 36 this gives 2 * (36 - 32) + 1 = 9 Shift moves, ending on
            // the low digit of byte 36.
            KeyTimes(WXK_RIGHT, (2 * (c.selectLast - c.pasteNibble / 2) + (step == 1 ? 1 : 0)) / step,
                     wxMOD_SHIFT);
        }
        Key(22, wxMOD_CONTROL);
        // An empty list marks the paste at nibble 126, the start of the last byte. Just 41 fits
        // there, 5C is dropped, and the cursor stops at 64 * 2 - 1 = 127.
        if (c.bytes.empty()) {
            EXPECT_EQ(Bytes(62, 2), (std::vector<unsigned char>{0x00, 0x41}));
            EXPECT_EQ(editor->Cursor(), 127);
        } else {
            EXPECT_EQ(Bytes(32, static_cast<int>(c.bytes.size())), c.bytes);
        }
        DestroyTopLevelWindows();
    }
}
