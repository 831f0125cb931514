// Cursor moves, mouse positions and keeping the cursor on screen.
#include <algorithm>

#include "HexEdit.h"

void HexEdit::EnsureCursorVisible() {
    const int word = cursor / (2 * wordWidth);
    if (word < topWord) topWord = word / wordsPerLine * wordsPerLine;
    if (word > topWord + (visibleLines - 1) * wordsPerLine - 1)
        topWord = (word / wordsPerLine - visibleLines + 2) * wordsPerLine;  // the cursor's line comes last
    if (topWord < 0) topWord = 0;
    Scroll(0, topWord / wordsPerLine);
}

void HexEdit::MoveLeft() {
    // The cursor counts hex digits, two to a byte. The character area steps by whole bytes: 7
    // becomes 4.
    cursor = hexColumn ? cursor - 1 : cursor / 2 * 2 - 2;
    cursor = std::max(cursor, 0);
    EnsureCursorVisible();
}

void HexEdit::MoveRight() {
    cursor = hexColumn ? cursor + 1 : cursor / 2 * 2 + 2;
    // The max is applied last, so a negative LastNibble() still leaves the cursor at 0.
    cursor = std::max(std::min(cursor, LastNibble()), 0);
    EnsureCursorVisible();
}

void HexEdit::MoveUp() {
    cursor = hexColumn ? cursor - 2 * bytesPerLine : (cursor / 2 - bytesPerLine) * 2;
    cursor = std::max(cursor, 0);
    EnsureCursorVisible();
}

void HexEdit::MoveDown() {
    cursor = std::max(std::min(cursor + 2 * bytesPerLine, LastNibble()), 0);
    // The clamp can end on a byte's second digit; the character area goes back to the first.
    if (!hexColumn) cursor &= ~1;
    EnsureCursorVisible();
}

void HexEdit::MoveLineEnd() {
    cursor = (cursor / (2 * bytesPerLine) + 1) * 2 * bytesPerLine - 1;
    cursor = std::max(std::min(cursor, LastNibble()), 0);
    EnsureCursorVisible();
}

void HexEdit::MoveDataEnd() {
    cursor = std::max(LastNibble(), 0);
    EnsureCursorVisible();
}

void HexEdit::MovePageUp() {
    const int page = visibleLines - 1;
    cursor = std::max(cursor - 2 * page * bytesPerLine, 0);
    // The view moves by as many lines as the cursor, which so keeps its screen row unless one of
    // them stops at 0.
    topWord = std::max(topWord - page * wordsPerLine, 0);
    EnsureCursorVisible();
}

void HexEdit::MovePageDown() {
    const int page = visibleLines - 1;
    cursor = std::max(std::min(cursor + 2 * page * bytesPerLine, LastNibble()), 0);
    topWord += page * wordsPerLine;
    // Stops with the last data line at the bottom: 1000 words, 16 to a line, and 11 visible lines
    // give (62 - 11 + 2) * 16 = 848. Short data gives a negative value, raised to 0 below.
    if (topWord + (visibleLines - 2) * wordsPerLine > wordCount - 1)
        topWord = ((wordCount - 1) / wordsPerLine - visibleLines + 2) * wordsPerLine;
    topWord = std::max(topWord, 0);
    EnsureCursorVisible();
}

void HexEdit::PositionToCursor(int x, int y) {
    const int row = std::max(std::min(y / charHeight - 1, visibleLines - 2), 0);
    const int lineWord = topWord + row * wordsPerLine;
    const int wordCells = 2 * wordWidth + 1;
    // The limit lies just right of the parting bar, so a press on the bar counts as hexadecimal.
    const int hexEnd = (addressDigits + 3 + wordsPerLine * wordCells) * charWidth;
    if (x < hexEnd) {
        hexColumn = true;
        const int column =
            std::max(std::min(x / charWidth - addressDigits - 2, wordsPerLine * wordCells - 1), 0);
        // The blank in front of the next word counts as this word's last digit.
        const int digit = std::min(column % wordCells, 2 * wordWidth - 1);
        // With wordWidth 2 a word takes 5 cells: column 9 is digit 3 of word 1, cursor 7 if
        // lineWord is 0.
        cursor = digit + (column / wordCells + lineWord) * 2 * wordWidth;
        cursor = std::max(std::min(cursor, LastNibble()), 0);
    } else {
        hexColumn = false;
        const int column = std::max(std::min((x - hexEnd) / charWidth - 1, bytesPerLine - 1), 0);
        const int byte = std::max(std::min(lineWord * wordWidth + column, byteCount - 1), 0);
        cursor = 2 * byte;
    }
}

void HexEdit::OnLeftDown(wxMouseEvent& event) {
    // The press is not passed on, so the toolkit would not move the focus here.
    if (!HasFocus()) SetFocus();
    caret->Restart();
    EndTypingRun();
    PositionToCursor(event.GetX(), event.GetY());
    EnsureCursorVisible();
    if (event.ShiftDown()) {
        selectionEnd = cursor;
        selecting = selectionAnchor != cursor;
    } else {
        selectionAnchor = cursor;
        // selectionEnd may be stale now; drawing ignores it while selecting is false.
        selecting = false;
    }
    UpdateView();
}

void HexEdit::OnMotion(wxMouseEvent& event) {
    if (!event.LeftIsDown()) return;
    PositionToCursor(event.GetX(), event.GetY());
    EnsureCursorVisible();
    selectionEnd = cursor;
    // Digits are compared, not bytes: dragging from 6 to 7 selects byte 3, and returning to 6
    // clears the selection.
    selecting = selectionAnchor != cursor;
    UpdateView();
}
