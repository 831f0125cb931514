#include "HexEdit.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

namespace {
const int kMaxWordsPerLine = 16;
const wxColour kHeaderText(255, 255, 255);
const wxColour kHeaderBackground(128, 128, 128);
const wxColour kStripe(201, 234, 253);

wxChar Glyph(unsigned char byte) {
    return byte >= 0x20 && byte <= 0x7E ? wxChar(byte) : wxChar('.');
}
}  // namespace

wxBEGIN_EVENT_TABLE(HexEdit, wxScrolledWindow)
    EVT_SIZE(HexEdit::OnSize)
    EVT_PAINT(HexEdit::OnPaint)
wxEND_EVENT_TABLE()

HexEdit::HexEdit(wxWindow* parent, int wordCount_, int wordWidth_)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL, "panel"),
      buffer(static_cast<std::size_t>(std::max(wordCount_, 0)) * std::max(wordWidth_, 1), 0),
      wordCount(std::max(wordCount_, 0)),
      wordWidth(std::max(wordWidth_, 1)),
      font(wxFontInfo(10).Family(wxFONTFAMILY_MODERN)),
      addressDigits(static_cast<int>(wxString::Format("%x", std::max(wordCount - 1, 0)).length())) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_ALWAYS);
    DisableKeyboardScrolling();
    // Every paint draws the whole view, header included, so scrolling must not move pixels.
    EnableScrolling(false, false);
    Bind(wxEVT_SCROLLWIN_TOP, &HexEdit::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_BOTTOM, &HexEdit::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &HexEdit::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &HexEdit::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEUP, &HexEdit::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, &HexEdit::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, &HexEdit::OnScroll, this);
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &HexEdit::OnScroll, this);
    UpdateLayout();
}

void HexEdit::Redraw() {
    Refresh(false);
    Update();
}

void HexEdit::OnScroll(wxScrollWinEvent& event) {
    event.Skip();  // the base moves the view start
    CallAfter([this] { Refresh(false); });
}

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

wxString HexEdit::FormatLine(int firstWord, int perLine) const {
    wxString hex, characters;
    for (int k = 0; k < perLine && firstWord + k < wordCount; ++k) {
        hex << ' ';
        for (int b = 0; b < wordWidth; ++b) {
            const unsigned char byte = buffer[static_cast<std::size_t>(firstWord + k) * wordWidth + b];
            hex << wxString::Format("%02X", byte);
            characters << Glyph(byte);
        }
    }
    const int hexWidth = perLine * (2 * wordWidth + 1);
    hex.Pad(hexWidth - hex.length());
    return wxString::Format(wxString::Format("%%0%dx:", addressDigits), firstWord) + hex + " | " + characters;
}

void HexEdit::UpdateLayout() {
    wxClientDC dc(this);
    dc.SetFont(font);
    charWidth = std::max(dc.GetCharWidth(), 1);
    charHeight = std::max(dc.GetCharHeight(), 1);
    const int width = GetClientSize().x;
    wordsPerLine = (width / charWidth - addressDigits - 4) / (3 * wordWidth + 1);
    wordsPerLine = std::clamp(wordsPerLine, 1, kMaxWordsPerLine);
    const int totalLines = (wordCount + wordsPerLine - 1) / wordsPerLine + 1;
    SetScrollbars(0, charHeight, 0, totalLines, 0, GetViewStart().y, true);
}

void HexEdit::OnSize(wxSizeEvent& event) {
    UpdateLayout();
    Refresh(false);
    event.Skip();
}

void HexEdit::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetFont(font);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);

    const int topLine = GetViewStart().y;
    const int visibleLines = std::max(GetClientSize().y / charHeight, 1);
    dc.SetTextForeground(kHeaderText);
    dc.SetTextBackground(kHeaderBackground);
    dc.DrawText(FormatHeader(wordsPerLine), 0, 0);

    const wxColour windowText = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    for (int i = 1; i < visibleLines; ++i) {
        const int line = topLine + i - 1;
        const int firstWord = line * wordsPerLine;
        if (firstWord >= wordCount) break;
        const wxString text = FormatLine(firstWord, wordsPerLine);
        const int addressCells = addressDigits + 1;
        dc.SetTextForeground(kHeaderText);
        dc.SetTextBackground(kHeaderBackground);
        dc.DrawText(text.Left(addressCells), 0, i * charHeight);
        dc.SetTextForeground(windowText);
        dc.SetTextBackground(line % 2 == 0 ? kStripe : window);
        dc.DrawText(text.Mid(addressCells), addressCells * charWidth, i * charHeight);
    }
}
