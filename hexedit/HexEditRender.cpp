// Drawing of the hex editor into its back buffer, and the texts it draws.
#include <algorithm>

#include <wx/settings.h>

#include "HexEdit.h"

namespace {
const wxColour kHeaderText(255, 255, 255);
const wxColour kHeaderBackground(128, 128, 128);
// Used for the bands and again behind the parting bar of a selected line; both must match.
const wxColour kStripe(201, 234, 253);
// Bytes that differ from what was last read, opened, written or saved.
const wxColour kChangedText(200, 0, 0);

// Gives exactly one character per byte, so that character columns can be computed from byte
// positions: 0x41 gives A, 0x0A a dot.
wxUniChar Glyph(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7E ? wxUniChar(byte) : wxUniChar('.');
}

wxString HexByte(unsigned char byte) {
    return wxString::Format("%02X", byte);
}

// The colours stay set on the DC for later calls, so each piece of line text is preceded by this
// or UsePlain.
void UseHighlight(wxDC& dc) {
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    dc.SetTextBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
}

// The transparent background lets the stripe under the text show through.
void UsePlain(wxDC& dc) {
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
}
}  // namespace

// Each index is right-aligned over its word in both areas. With wordWidth 2, word 1 gets three
// blanks and 01 over its hex digits, then one blank and 1 over its characters.
wxString HexEdit::FormatHeader(int perLine) const {
    wxString text(' ', addressDigits + 1);
    for (int k = 0; k < perLine; ++k)
        text << ' ' << wxString(' ', 2 * wordWidth - 2) << wxString::Format("%02x", k);
    text << " | ";
    for (int k = 0; k < perLine; ++k) {
        if (wordWidth <= 2)
            text << wxString(' ', wordWidth - 1) << wxString::Format("%x", k);
        else
            text << wxString(' ', wordWidth - 2) << wxString::Format("%02x", k);
    }
    return text;
}

// The address counts words, not bytes: with wordWidth 2, the byte at 32 is in word 0010.
wxString HexEdit::FormatAddress(int word) const {
    return wxString::Format("%0*x:", addressDigits, word);
}

// Bytes appear in buffer order: 12 AB 00 FF with wordWidth 2 gives "12AB 00FF". There is no
// trailing blank, and the piece ends early where the data does.
wxString HexEdit::FormatHexPiece(int firstWord, int perLine) const {
    wxString text;
    for (int k = 0; k < perLine && firstWord + k < wordCount; ++k) {
        if (k > 0) text << ' ';
        for (int b = 0; b < wordWidth; ++b)
            text << HexByte(buffer[static_cast<std::size_t>(firstWord + k) * wordWidth + b]);
    }
    return text;
}

wxString HexEdit::FormatCharacterPiece(int firstWord, int perLine) const {
    const int first = firstWord * wordWidth;
    const int end = std::min(first + perLine * wordWidth, byteCount);
    wxString text;
    for (int p = first; p < end; ++p) text << Glyph(buffer[static_cast<std::size_t>(p)]);
    return text;
}

wxString HexEdit::FormatLine(int firstWord, int perLine) const {
    wxString hex = ' ' + FormatHexPiece(firstWord, perLine);
    // Keeps the bar in its column on a short last line: 8 one-byte words need 24 characters, 3
    // words fill 9, so 15 blanks are added. A full line needs none.
    hex.Pad(perLine * (2 * wordWidth + 1) - hex.length());
    return FormatAddress(firstWord) + hex + " | " + FormatCharacterPiece(firstWord, perLine);
}

// Anchor and end are digit positions in either order: 9 and 4 give bytes 2 to 4.
int HexEdit::SelectionLow() const {
    return std::min(selectionAnchor, selectionEnd) / 2;
}

// The high byte is itself part of the selection.
int HexEdit::SelectionHigh() const {
    return std::max(selectionAnchor, selectionEnd) / 2;
}

// The order matters: stripes go down before the line texts, which would otherwise be covered, and
// the cursor boxes come last. The addresses can be drawn earlier because the stripes start to the
// right of them.
void HexEdit::Render() {
    if (!backDC) CreateBackBuffer();
    wxDC& dc = *backDC;
    dc.SetFont(font);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetBackground(wxBrush(window));
    // Without the solid mode, the grey behind the header and the addresses would not be painted.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.Clear();

    dc.SetTextForeground(kHeaderText);
    dc.SetTextBackground(kHeaderBackground);
    dc.DrawText(FormatHeader(wordsPerLine), 0, 0);

    int lines = 1;  // header and data lines drawn
    for (; lines < visibleLines; ++lines) {
        const int word = topWord + (lines - 1) * wordsPerLine;
        if (word >= wordCount) break;
        dc.DrawText(FormatAddress(word), 0, lines * charHeight);
    }

    // Every other line on a stripe, as wide as the text it lies under.
    const int bandWidth = dc.GetTextExtent(wxString(' ', HexWidth() + 3 + bytesPerLine)).x;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kStripe));
    for (int i = 1; i < lines; ++i) {
        const int word = topWord + (i - 1) * wordsPerLine;
        // The parity is that of the line in the data, not on the screen, so a stripe stays with
        // its line when scrolling.
        if (word / wordsPerLine % 2 == 0)
            dc.DrawRectangle((addressDigits + 1) * charWidth, i * charHeight, bandWidth, charHeight);
    }

    for (int i = 1; i < lines; ++i) RenderDataLine(dc, i, topWord + (i - 1) * wordsPerLine);
    RenderCursorBoxes(dc);
}

// A line wholly outside the selection without changed bytes takes one text
// call, one wholly inside it two; a line with a selection edge or a changed
// byte, and the last incomplete line, go byte by byte.
void HexEdit::RenderDataLine(wxDC& dc, int row, int firstWord) {
    const int y = row * charHeight;
    const int first = firstWord * wordWidth;
    // On an incomplete last line this lies past the data; end below is the real limit.
    const int last = first + bytesPerLine - 1;
    const int lo = SelectionLow(), hi = SelectionHigh();
    const bool whole = selecting && lo <= first && hi >= last;
    const bool apart = !selecting || hi < first || lo > last;
    const bool complete = firstWord + wordsPerLine - 1 < wordCount;
    const int characterColumn = addressDigits + HexWidth() + 4;
    const int end = std::min(last + 1, byteCount);
    // The baseline must hold at least end bytes, since std::equal does not check its length.
    const bool unchanged = std::equal(buffer.begin() + first, buffer.begin() + end, baseline.begin() + first);

    // A plain line is one text call, the parting bar included.
    if (complete && apart && unchanged) {
        UsePlain(dc);
        dc.DrawText(
            FormatHexPiece(firstWord, wordsPerLine) + " | " + FormatCharacterPiece(firstWord, wordsPerLine),
            (addressDigits + 2) * charWidth, y);
        return;
    }
    // Changed bytes need no test here: the highlight takes precedence over the red, as it does
    // byte by byte below.
    if (complete && whole) {
        // Highlighted in one call; the parting bar then drawn over on the line's own background.
        UseHighlight(dc);
        dc.DrawText(
            FormatHexPiece(firstWord, wordsPerLine) + " | " + FormatCharacterPiece(firstWord, wordsPerLine),
            (addressDigits + 2) * charWidth, y);
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
        dc.SetTextBackground(
            firstWord / wordsPerLine % 2 == 0 ? kStripe : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        dc.DrawText(" | ", (characterColumn - 3) * charWidth, y);
        return;
    }
    UsePlain(dc);
    dc.DrawText("|", (characterColumn - 2) * charWidth, y);

    for (int k = 0; k < wordsPerLine && firstWord + k < wordCount; ++k) {
        for (int b = 0; b < wordWidth; ++b) {
            const int p = (firstWord + k) * wordWidth + b;
            const unsigned char byte = buffer[static_cast<std::size_t>(p)];
            wxString digits = HexByte(byte);
            if (selecting && lo <= p && p <= hi) {
                UseHighlight(dc);
                // the gap to the next selected word is highlighted too
                if (k < wordsPerLine - 1 && b == wordWidth - 1 && hi >= p + 1) digits << ' ';
            } else {
                // Also resets the red or the highlight left by the byte before.
                UsePlain(dc);
                if (ByteChanged(p)) dc.SetTextForeground(kChangedText);
            }
            // With addressDigits 6 and wordWidth 2, byte 1 of word 1 starts at cell 5 + 2 + 6 + 2
            // = 15.
            const int hexColumnCell = (2 * wordWidth + 1) * k + 2 * b + addressDigits + 2;
            dc.DrawText(digits, hexColumnCell * charWidth, y);
            dc.DrawText(wxString(Glyph(byte)), (characterColumn + wordWidth * k + b) * charWidth, y);
        }
    }
}

// Both boxes are drawn whichever area is active; the caret marks the active one.
void HexEdit::RenderCursorBoxes(wxDC& dc) {
    const int row = cursor / 2 / bytesPerLine - topWord / wordsPerLine;
    // The cursor's line may be scrolled out of view; only visibleLines - 1 rows show data.
    if (row < 0 || row >= visibleLines - 1) return;
    const int u = cursor % (2 * bytesPerLine);
    const int k = u / (2 * wordWidth);
    const int n = u % (2 * wordWidth);
    const int y = (row + 1) * charHeight;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // Halving and doubling n goes back to the byte's first digit, so the box holds both. With 16
    // bytes per line and wordWidth 2, cursor 39 gives u 7, k 1 and n 3: the box starts at digit 2
    // of word 1.
    const int hexCell = (2 * wordWidth + 1) * k + 2 * (n / 2) + addressDigits + 2;
    // The extra pixel puts the right border on the next cell instead of over the digit.
    dc.DrawRectangle(hexCell * charWidth, y, 2 * charWidth + 1, charHeight);
    const int characterCell = u / 2 + addressDigits + HexWidth() + 4;
    dc.DrawRectangle(characterCell * charWidth, y, charWidth + 1, charHeight);
}
