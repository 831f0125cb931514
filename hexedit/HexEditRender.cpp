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

void AppendHexByte(wxString& text, unsigned char byte) {
    static const char digits[] = "0123456789ABCDEF";
    text << digits[byte >> 4] << digits[byte & 15];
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

wxString HexEdit::FormatHexPiece(int firstWord, int perLine) const {
    wxString text;
    for (int k = 0; k < perLine && firstWord + k < wordCount; ++k) {
        if (k > 0) text << ' ';
        for (int b = 0; b < wordWidth; ++b)
            AppendHexByte(text, buffer[static_cast<std::size_t>(firstWord + k) * wordWidth + b]);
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

void HexEdit::PrepareStyles() {
    wxGraphicsContext* gc = backDC ? backDC->GetGraphicsContext() : nullptr;
    if (!gc) return;
    styles.plain = gc->CreateFont(font, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    styles.changed = gc->CreateFont(font, kChangedText);
    styles.highlighted = gc->CreateFont(font, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    styles.header = gc->CreateFont(font, kHeaderText);
    styles.highlight = gc->CreateBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    styles.headerBackground = gc->CreateBrush(wxBrush(kHeaderBackground));
    styles.stripe = gc->CreateBrush(wxBrush(kStripe));
    styles.window = gc->CreateBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    textSizes.clear();
}

wxSize HexEdit::TextSize(int length) {
    if (length < 0) return wxSize();
    if (static_cast<std::size_t>(length) >= textSizes.size())
        textSizes.resize(static_cast<std::size_t>(length) + 1, wxSize(-1, -1));
    wxSize& size = textSizes[static_cast<std::size_t>(length)];
    wxGraphicsContext* gc = backDC->GetGraphicsContext();
    if (size.x < 0 && gc) {
        // Every character the editor draws is as wide as any other: a text's
        // size depends on its length alone.
        double width = 0, height = 0;
        gc->SetFont(styles.plain);
        gc->GetTextExtent(wxString('0', static_cast<std::size_t>(length)), &width, &height);
        size = wxSize(static_cast<int>(width), static_cast<int>(height));
    }
    return size;
}

void HexEdit::FillRect(int x, int y, int width, int height, const wxGraphicsBrush& brush) {
    wxGraphicsContext* gc = backDC->GetGraphicsContext();
    if (!gc) return;
    gc->SetPen(wxNullGraphicsPen);
    gc->SetBrush(brush);
    gc->DrawRectangle(x, y, width, height);
}

// What the DC's DrawText draws, in the text colour and, when given, on a
// background as large as the text; without the DC's measuring of every text
// for its bounding box.
void HexEdit::DrawRun(const wxString& text, int column, int y, const wxGraphicsFont& colour,
                      const wxGraphicsBrush* background) {
    wxGraphicsContext* gc = backDC->GetGraphicsContext();
    if (text.empty() || !gc) return;
    const int x = column * charWidth;
    if (background) {
        const wxSize size = TextSize(static_cast<int>(text.length()));
        FillRect(x, y, size.x, size.y, *background);
    }
    gc->SetFont(colour);
    gc->DrawText(text, x, y);
}

HexEdit::RowLook HexEdit::LookOf(int row) const {
    RowLook look;
    look.firstWord = topWord + row * wordsPerLine;
    if (look.firstWord >= wordCount) return look;
    const int first = look.firstWord * wordWidth;
    const int last = std::min(first + bytesPerLine, byteCount) - 1;
    if (selecting) {
        const int lo = std::max(SelectionLow(), first), hi = std::min(SelectionHigh(), last);
        if (lo <= hi) {
            look.selectedFirst = lo;
            look.selectedLast = hi;
        }
    }
    const int byte = cursor / 2;
    if (first <= byte && byte <= last) look.cursorByte = byte;
    return look;
}

// The whole view when its size, colours or every line changed; otherwise
// only the rows whose look changed or whose bytes were written.
void HexEdit::Render() {
    if (!backDC) CreateBackBuffer();
    wxDC& dc = *backDC;
    const std::size_t rows = static_cast<std::size_t>(std::max(visibleLines - 1, 0));
    const bool whole = staleView || drawnRows.size() != rows;
    if (whole) {
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        dc.Clear();
        DrawRun(FormatHeader(wordsPerLine), 0, 0, styles.header, &styles.headerBackground);
        drawnRows.assign(rows, RowLook());
    }
    // The rows drawn, as runs of adjacent rows [first, end).
    std::vector<std::pair<int, int>> drawn;
    for (std::size_t row = 0; row < rows; ++row) {
        const RowLook look = LookOf(static_cast<int>(row));
        RowLook& before = drawnRows[row];
        const int first = look.firstWord * wordWidth;
        const bool written = look.firstWord < wordCount && !staleBytes.Empty() &&
                             staleBytes.begin < first + bytesPerLine && first < staleBytes.end;
        if (!whole && look == before && !written) continue;
        RenderRow(dc, static_cast<int>(row), look, whole, !whole && look.firstWord == before.firstWord);
        before = look;
        const int line = static_cast<int>(row);
        if (!drawn.empty() && drawn.back().second == line)
            drawn.back().second = line + 1;
        else
            drawn.emplace_back(line, line + 1);
    }
    staleBytes = ByteRange();
    staleView = false;
    // Through the paint event, which the toolkit clips to the parts of the
    // control that no other window covers.
    if (whole) {
        Refresh(false);
        return;
    }
    const int width = GetClientSize().x;
    for (const auto& [first, end] : drawn)
        RefreshRect(wxRect(0, (first + 1) * charHeight, width, (end - first) * charHeight), false);
}

void HexEdit::RenderRow(wxDC& dc, int row, const RowLook& look, bool fromBlank, bool keepAddress) {
    const int y = (row + 1) * charHeight;
    const int addressWidth = (addressDigits + 1) * charWidth;
    if (!fromBlank) {
        const int x = keepAddress ? addressWidth : 0;
        FillRect(x, y, backBitmap->GetWidth() - x, charHeight, styles.window);
    }
    if (look.firstWord >= wordCount) return;
    if (!keepAddress) DrawRun(FormatAddress(look.firstWord), 0, y, styles.header, &styles.headerBackground);
    // Every other line on a stripe, as wide as the text it lies under.
    if (look.firstWord / wordsPerLine % 2 == 0)
        FillRect(addressWidth, y, TextSize(HexWidth() + 3 + bytesPerLine).x, charHeight, styles.stripe);
    RenderDataLine(row + 1, look.firstWord);
    if (look.cursorByte >= 0) RenderCursorBoxes(dc);
}

// A line wholly outside the selection without changed bytes takes one text
// call, one wholly inside it two; a line with a selection edge or a changed
// byte, and the last incomplete line, one in each area for each run of
// unselected bytes drawn alike and for each selected byte.
void HexEdit::RenderDataLine(int row, int firstWord) {
    const int y = row * charHeight;
    const int first = firstWord * wordWidth;
    const int last = first + bytesPerLine - 1;
    const int lo = SelectionLow(), hi = SelectionHigh();
    const bool whole = selecting && lo <= first && hi >= last;
    const bool apart = !selecting || hi < first || lo > last;
    const bool complete = firstWord + wordsPerLine - 1 < wordCount;
    const int characterColumn = addressDigits + HexWidth() + 4;
    const int end = std::min(last + 1, byteCount);
    const bool unchanged = std::equal(buffer.begin() + first, buffer.begin() + end, baseline.begin() + first);

    // A plain line is one text call, the parting bar included.
    if (complete && apart && unchanged) {
        DrawRun(
            FormatHexPiece(firstWord, wordsPerLine) + " | " + FormatCharacterPiece(firstWord, wordsPerLine),
            addressDigits + 2, y, styles.plain);
        return;
    }
    if (complete && whole) {
        // Highlighted in one call; the parting bar then drawn over on the line's own background.
        DrawRun(
            FormatHexPiece(firstWord, wordsPerLine) + " | " + FormatCharacterPiece(firstWord, wordsPerLine),
            addressDigits + 2, y, styles.highlighted, &styles.highlight);
        DrawRun(" | ", characterColumn - 3, y, styles.plain,
                firstWord / wordsPerLine % 2 == 0 ? &styles.stripe : &styles.window);
        return;
    }
    DrawRun("|", characterColumn - 2, y, styles.plain);

    enum Look { PLAIN, CHANGED, SELECTED };
    const auto lookOf = [&](int p) {
        if (selecting && lo <= p && p <= hi) return SELECTED;
        return ByteChanged(p) ? CHANGED : PLAIN;
    };
    for (int p = first; p < end;) {
        const Look look = lookOf(p);
        // A run of bytes drawn alike, with the blanks between their words; a
        // selected byte on its own, its background over the edge of the glyph before it.
        int q = p + 1;
        while (look != SELECTED && q < end && lookOf(q) == look) ++q;
        wxString digits, characters;
        for (int b = p; b < q; ++b) {
            if (b > p && (b - first) % wordWidth == 0) digits << ' ';
            const unsigned char byte = buffer[static_cast<std::size_t>(b)];
            AppendHexByte(digits, byte);
            characters << Glyph(byte);
        }
        const int k = (p - first) / wordWidth, n = (p - first) % wordWidth;
        // The gap to the next selected word is highlighted too.
        if (look == SELECTED && k < wordsPerLine - 1 && n == wordWidth - 1 && hi >= p + 1) digits << ' ';
        const wxGraphicsFont& colour = look == SELECTED  ? styles.highlighted
                                       : look == CHANGED ? styles.changed
                                                         : styles.plain;
        const wxGraphicsBrush* background = look == SELECTED ? &styles.highlight : nullptr;
        DrawRun(digits, (2 * wordWidth + 1) * k + 2 * n + addressDigits + 2, y, colour, background);
        DrawRun(characters, characterColumn + (p - first), y, colour, background);
        p = q;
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
