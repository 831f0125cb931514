// Cursor moves, selection with Shift, select all, the mouse, Tab and the page keys.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "EditorInFrame.h"

namespace {
class HexEditNavigation : public EditorInFrame {};

// One row of the move table. The start and expected cursor count half bytes (nibbles), two to a
// byte: 40 bytes give positions 0 to 79, and one line of 16 bytes is 32 positions. hexArea names
// the area that must have the cursor before the key is sent.
struct MoveCase {
    const char* what;
    bool hexArea;
    int start;
    int key, modifiers;
    int cursor;
};
}  // namespace

// Moves in the hexadecimal area go by one nibble, those in the character area by two, so there the
// cursor stays on a byte's first nibble except at the very end. Moves past an edge are clamped and
// do not keep the column: Up from 5 gives 0, Down from 69 would be 101 and gives 79. The character
// area clamps Down to 78, the first nibble of byte 39, while Right from there still reaches 79.
TEST_F(HexEditNavigation, KeysMoveTheCursorWithinTheBuffer) {
    // 40 one-byte words at 16 per line in 9 lines: lines 0..f, 10..1f, 20..27.
    const MoveCase cases[] = {
        {"Left", true, 5, WXK_LEFT, 0, 4},
        {"Left at the start", true, 0, WXK_LEFT, 0, 0},
        {"Right", true, 5, WXK_RIGHT, 0, 6},
        {"Right at the end", true, 79, WXK_NUMPAD_RIGHT, 0, 79},
        {"Up", true, 37, WXK_UP, 0, 5},
        {"Up on the first line", true, 5, WXK_NUMPAD_UP, 0, 0},
        {"Down", true, 5, WXK_DOWN, 0, 37},
        {"Down on the last line", true, 69, WXK_DOWN, 0, 79},
        {"Home", true, 37, WXK_HOME, 0, 32},
        {"Ctrl+Home", true, 37, WXK_NUMPAD_HOME, wxMOD_CONTROL, 0},
        {"End", true, 37, WXK_END, 0, 63},
        {"End on the short last line", true, 66, WXK_END, 0, 79},
        {"Ctrl+End", true, 5, WXK_END, wxMOD_CONTROL, 79},
        {"Left by characters", false, 6, WXK_LEFT, 0, 4},
        {"Left by characters at the start", false, 0, WXK_LEFT, 0, 0},
        {"Right by characters", false, 6, WXK_RIGHT, 0, 8},
        {"Right by characters at the end: the last nibble", false, 78, WXK_RIGHT, 0, 79},
        {"Up by characters", false, 36, WXK_UP, 0, 4},
        {"Down by characters on the last line", false, 68, WXK_DOWN, 0, 78},
        {"Alt does not matter for moves", true, 5, WXK_RIGHT, wxMOD_ALT, 6},
    };
    MakeEditor(40, 1, 70, 9);
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        // One editor serves all rows and keeps the area the previous row left, so Tab is pressed
        // only when that area is the wrong one. GoTo comes afterwards, so the start position holds
        // whatever the switch did to the cursor.
        if (editor->HexColumn() != c.hexArea) Key(WXK_TAB);
        GoTo(c.start);
        Key(c.key, c.modifiers);
        EXPECT_EQ(editor->Cursor(), c.cursor);
        EXPECT_FALSE(editor->Selecting());
        // Without a selection the anchor travels with the cursor. A later Shift move therefore
        // selects from where the cursor stands now.
        EXPECT_EQ(editor->SelectionAnchor(), c.cursor);
    }
}

// The selection is the span between a fixed anchor and the moving cursor, both in nibbles, but it
// covers whole bytes. With the anchor at 4, an end of 5 still lies in byte 2, while 6 touches byte
// 3 and takes it in.
TEST_F(HexEditNavigation, ShiftMovesSelectAndAPlainMoveEndsTheSelection) {
    MakeEditor(40, 1, 70, 9);
    GoTo(4);
    Key(WXK_RIGHT, wxMOD_SHIFT);
    EXPECT_TRUE(editor->Selecting());
    EXPECT_EQ(editor->SelectionAnchor(), 4);
    EXPECT_EQ(editor->SelectionEnd(), 5);  // byte 2 alone
    Key(WXK_RIGHT, wxMOD_SHIFT);
    EXPECT_EQ(editor->SelectionEnd(), 6);  // bytes 2 and 3
    // Two steps back bring the end from 6 to the anchor at 4, and an end equal to the anchor
    // counts as no selection.
    Key(WXK_LEFT, wxMOD_SHIFT);
    Key(WXK_LEFT, wxMOD_SHIFT);
    EXPECT_FALSE(editor->Selecting()) << "back at the anchor";
    // One line down from 4 is 4 + 32 = 36; the anchor has stayed at 4 although the selection was
    // empty for a moment.
    Key(WXK_DOWN, wxMOD_SHIFT);
    EXPECT_TRUE(editor->Selecting());
    EXPECT_EQ(editor->SelectionEnd(), 36);
    // The plain move starts from the moving end, 36, and not from the anchor, so cursor and anchor
    // both land on 37.
    Key(WXK_RIGHT);
    EXPECT_FALSE(editor->Selecting());
    EXPECT_EQ(editor->SelectionAnchor(), 37);
}

TEST_F(HexEditNavigation, CtrlASelectsAllAndCtrlHomeGoesBackToTheStart) {
    MakeEditor(40, 1, 70, 9);
    GoTo(7);
    // Ctrl+A reaches a character handler as control code 1, not as the letter, so the test sends
    // that code together with the modifier.
    Key(1, wxMOD_CONTROL);
    EXPECT_TRUE(editor->Selecting());
    EXPECT_EQ(editor->SelectionAnchor(), 0);
    EXPECT_EQ(editor->SelectionEnd(), 79);
    EXPECT_EQ(editor->Cursor(), 79);
    Key(WXK_HOME, wxMOD_CONTROL);
    EXPECT_EQ(editor->Cursor(), 0);
    EXPECT_FALSE(editor->Selecting());
    // Ctrl+Home has just cleared the selection, so anything selected now could only come from this
    // key.
    Key(1, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_FALSE(editor->Selecting()) << "Ctrl+Shift+A is not select all";
}

TEST_F(HexEditNavigation, TabSwitchesTheAreaAlsoWithShiftButNotWithCtrlOrAlt) {
    MakeEditor(40, 1, 70, 9);
    const struct {
        int modifiers;
        bool switches;
    } cases[] = {{0, true}, {wxMOD_SHIFT, true}, {wxMOD_CONTROL, false}, {wxMOD_ALT, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modifiers);
        // The area is compared with the one before each press, because the rows share an editor:
        // the first two rows flip it there and back, and the last two must leave it alone.
        const bool before = editor->HexColumn();
        Key(WXK_TAB, c.modifiers);
        EXPECT_EQ(editor->HexColumn(), c.switches ? !before : before);
    }
}

// A page is 8 lines of 16 words, that is 128 words for the view and 256 nibbles for the cursor.
// Each of the two is clamped on its own: from cursor 300 and top 80, Page Down would give 556 and
// 208, and the limits make that 511 and 128.
TEST_F(HexEditNavigation, PageKeysMoveViewAndCursorTogether) {
    // 256 words at 16 per line in 9 lines: 8 data lines, the view starts at most at word 128.
    const struct {
        const char* what;
        int startNibble, startTop, key, cursor, top;
    } cases[] = {
        {"Page Down", 5, 0, WXK_PAGEDOWN, 5 + 256, 128},
        {"Page Down near the end", 300, 80, WXK_NUMPAD_PAGEDOWN, 511, 128},
        {"Page Up", 300, 128, WXK_PAGEUP, 44, 0},
        {"Page Up near the start", 40, 0, WXK_NUMPAD_PAGEUP, 0, 0},
    };
    MakeEditor(256, 1, 70, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GoTo(c.startNibble);
        // The thumb position is counted in lines, so top word 80 is sent as 5. This comes after
        // GoTo so that the row's top word holds wherever the cursor move or the previous row left
        // the view.
        wxScrollWinEvent scroll(wxEVT_SCROLLWIN_THUMBTRACK, c.startTop / 16, wxVERTICAL);
        editor->ProcessWindowEvent(scroll);
        // Stops here if the view is not where the row wants it, since the expected values below
        // would then mean nothing.
        ASSERT_EQ(editor->TopWord(), c.startTop);
        Key(c.key);
        EXPECT_EQ(editor->Cursor(), c.cursor);
        EXPECT_EQ(editor->TopWord(), c.top);
    }
}

// The 20 bytes fill two of the eight data lines, so there is nothing to scroll. The cursor would
// go to 3 + 256 and is clamped to 39, the second nibble of byte 19.
TEST_F(HexEditNavigation, PageDownOnAMemoryShorterThanTheWindowGoesToTheLastNibble) {
    MakeEditor(20, 1, 70, 9);
    GoTo(3);
    Key(WXK_PAGEDOWN);
    EXPECT_EQ(editor->TopWord(), 0);
    EXPECT_EQ(editor->Cursor(), 39);
}

TEST_F(HexEditNavigation, UpAndDownAtTheEdgeOfTheViewScrollByOneLine) {
    MakeEditor(256, 1, 70, 5);  // 4 data lines
    GoTo(2 * 16 * 3 + 1);       // on the last data line
    EXPECT_EQ(editor->TopWord(), 0);
    Key(WXK_DOWN);
    EXPECT_EQ(editor->TopWord(), 16);
    // The window's own scroll position counts lines and has to agree with the top word: 16 / 16 =
    // 1.
    EXPECT_EQ(editor->GetViewStart().y, 1);
    KeyTimes(WXK_UP, 3);
    EXPECT_EQ(editor->TopWord(), 16);
    Key(WXK_UP);
    EXPECT_EQ(editor->TopWord(), 0);
    Key(WXK_END, wxMOD_CONTROL);
    EXPECT_EQ(editor->TopWord(), 256 - 4 * 16) << "the cursor's line comes last";
}

TEST_F(HexEditNavigation, AClickSetsTheAreaAndTheCursor) {
    // Two-byte words, 4 per line (38 cells), 18 words in 9 lines:
    // columns 0-2 address, 3 blank, 4-7 word 0, 8 blank, ... 19-22 word 3, 23 blank, 24 bar, 25 blank,
    // 26-33 characters; lines 1 to 5 hold words 0-3, 4-7, 8-11, 12-15, 16-17.
    const struct {
        const char* what;
        int column, line;
        bool hexArea;
        int cursor;
    } cases[] = {
        {"first digit", 4, 1, true, 0},
        {"third digit of the second word", 11, 2, true, 4 * 4 + 4 + 2},
        {"the address column", 1, 2, true, 16},
        {"the header line counts as the first data line", 6, 0, true, 2},
        {"the blank between two words", 8, 1, true, 3},
        {"the blank before the bar", 23, 1, true, 15},
        {"the bar", 24, 1, true, 15},
        {"the blank after the bar", 25, 2, false, 16},
        {"a character", 29, 2, false, 16 + 6},
        {"right of the character area", 60, 1, false, 14},
        {"below the data, in the hexadecimal area", 6, 7, true, 71},
        {"below the data, in the character area", 33, 7, false, 70},
    };
    MakeEditor(18, 2, 38, 9);
    // The column numbers in the table hold only for four words per line, so another layout ends
    // the test before the rows are tried.
    ASSERT_EQ(editor->WordsPerLine(), 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClickCell(c.column, c.line);
        EXPECT_EQ(editor->HexColumn(), c.hexArea);
        EXPECT_EQ(editor->Cursor(), c.cursor);
        EXPECT_FALSE(editor->Selecting());
    }
}

// The toolkit reports the second of two quick presses on one spot as a double
// click: a user who clicks a byte, types and clicks it again at once is back on it.
TEST_F(HexEditNavigation, TheSecondPressOfADoubleClickPlacesTheCursorToo) {
    MakeEditor(256, 1, 70, 9);
    // The digits start at cell 4 and each one-byte word takes three cells, two digits and a blank,
    // so byte 3 starts at cell 13.
    ClickCell(2 + 2 + 3 * 3, 1);  // byte 3
    ASSERT_EQ(editor->Cursor(), 6);
    // One digit fills the first nibble and moves the cursor to 7. That makes the second press
    // visible, because it has to bring the cursor back to 6.
    Type("7");
    ASSERT_EQ(editor->Cursor(), 7);
    wxMouseEvent second(wxEVT_LEFT_DCLICK);
    // Mouse events carry pixels; the added half cell aims at the middle of the cell, away from its
    // border.
    second.m_x = (2 + 2 + 3 * 3) * editor->CharWidth() + editor->CharWidth() / 2;
    second.m_y = editor->CharHeight() + editor->CharHeight() / 2;
    second.SetLeftDown(true);
    second.SetEventObject(editor);
    editor->ProcessWindowEvent(second);
    EXPECT_EQ(editor->Cursor(), 6);
}

TEST_F(HexEditNavigation, ShiftClickAndDragSelectFromTheAnchor) {
    MakeEditor(256, 1, 70, 5);
    const int w = editor->CharWidth(), h = editor->CharHeight();
    ClickCell(2 + 2 + 3 * 2, 1);        // byte 2
    ClickCell(2 + 2 + 3 * 5, 2, true);  // byte 0x15
    EXPECT_TRUE(editor->Selecting());
    EXPECT_EQ(editor->SelectionAnchor(), 4);
    EXPECT_EQ(editor->SelectionEnd(), 0x2A);

    ClickCell(2 + 2 + 3 * 1, 1);
    EXPECT_FALSE(editor->Selecting());
    // The characters start at cell 54: 4 cells before the digits, 48 for sixteen bytes, then the
    // bar and a blank. Cell 55 is therefore byte 1, the byte just clicked in the other area, so
    // the area changes but nothing gets selected.
    DragTo(55 * w + w / 2, h + h / 2);  // into the character area: byte 1
    EXPECT_FALSE(editor->Selecting()) << "the same byte";
    EXPECT_FALSE(editor->HexColumn());
    DragTo(55 * w + w / 2, -3 * h);  // past the top edge: the first data line on screen
    EXPECT_EQ(editor->SelectionEnd(), 2);
    DragTo(61 * w + w / 2, 40 * h);  // past the bottom edge: the last data line on screen
    EXPECT_TRUE(editor->Selecting());
    // The fourth line on screen starts at byte 48 and cell 61 is its character 7, so the end is
    // byte 55, nibble 110.
    EXPECT_EQ(editor->SelectionEnd(), 2 * (3 * 16 + 7));
    EXPECT_EQ(editor->TopWord(), 0) << "dragging does not scroll";

    wxMouseEvent move(wxEVT_MOTION);  // without the button: nothing
    move.m_x = 5 * w;
    move.m_y = h;
    editor->ProcessWindowEvent(move);
    EXPECT_EQ(editor->SelectionEnd(), 2 * (3 * 16 + 7));
}

// Sends input through the window system instead of calling handlers. It arrives some time later,
// so each step waits for the state it should cause before the next one is sent.
TEST_F(HexEditNavigation, RealKeysAndClicksReachTheEditor) {
    MakeEditor(64, 1, 70, 6);
    const int w = editor->CharWidth(), h = editor->CharHeight();
    wxUIActionSimulator simulator;
    // A click on byte 0x12 (data line 2, column 2) focuses the editor and puts the cursor there.
    simulator.MouseMove(editor->ClientToScreen(wxPoint((2 + 2 + 3 * 2) * w + w / 2, 2 * h + h / 2)));
    // Runs the event loop between pointer move and press, so the press is not sent before the move
    // has had time to arrive.
    Pump(30);
    simulator.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return editor->HasFocus() && editor->Cursor() == 2 * 0x12; }));

    simulator.Text("4b");
    // Two digits fill byte 0x12 and carry the cursor to byte 0x13. Once the cursor is there, both
    // nibbles must already be stored.
    ASSERT_TRUE(PumpUntil([&] { return editor->Cursor() == 2 * 0x13; }));
    EXPECT_EQ(editor->buffer[0x12], 0x4B);
    simulator.Char(WXK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return !editor->HexColumn(); }));
    EXPECT_TRUE(editor->HasFocus()) << "Tab stays in the editor";
    // In the character area one key writes a whole byte. It lands in byte 0x13, so Tab has kept
    // the cursor on its byte.
    simulator.Text("z");
    ASSERT_TRUE(PumpUntil([&] { return editor->buffer[0x13] == 'z'; }));
    simulator.Char('a', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return editor->Selecting(); }));
    EXPECT_EQ(editor->Cursor(), 127);
    simulator.Char(WXK_HOME, wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return editor->Cursor() == 0; }));
    EXPECT_FALSE(editor->Selecting());
}
