#include "HexEdit.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/fontenum.h>
#include <wx/region.h>

#include "AccessibleName.h"
#include "FindDialog.h"

namespace {
wxString FindFaceName() {
    const wxArrayString faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_ISO8859_1, true);
    for (const char* preferred : {"Courier New", "Courier"})
        if (faces.Index(preferred, true) != wxNOT_FOUND) return preferred;
    return faces.empty() ? wxString() : faces[0];
}

// Listing the installed fonts is slow; every editor of the run uses the same face.
wxString ChooseFaceName() {
    static const wxString face = FindFaceName();
    return face;
}
}  // namespace

wxBEGIN_EVENT_TABLE(HexEdit, wxScrolledWindow)
    EVT_SIZE(HexEdit::OnSize)
    EVT_PAINT(HexEdit::OnPaint)
    EVT_SYS_COLOUR_CHANGED(HexEdit::OnSysColourChanged)
    EVT_SET_FOCUS(HexEdit::OnFocus)
    EVT_KILL_FOCUS(HexEdit::OnFocus)
    EVT_SCROLLWIN(HexEdit::OnScroll)
    EVT_CHAR(HexEdit::OnChar)
    EVT_LEFT_DOWN(HexEdit::OnLeftDown)
    // The second press of a quick pair arrives as a double click; it places the cursor all the same.
    EVT_LEFT_DCLICK(HexEdit::OnLeftDown)
    EVT_MOTION(HexEdit::OnMotion)
    EVT_CONTEXT_MENU(HexEdit::OnContextMenu)
    EVT_MENU_RANGE(HEX_EDIT_UNDO, HEX_EDIT_LAST_COMMAND, HexEdit::OnCommand)
wxEND_EVENT_TABLE()

HexEdit::HexEdit(wxWindow* parent, int wordCount_, int wordWidth_)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL, "panel"),
      wordCount(std::max(wordCount_, 0)),
      wordWidth(std::max(wordWidth_, 1)),
      buffer(static_cast<std::size_t>(wordCount) * wordWidth, 0),
      byteCount(wordCount * wordWidth),
      bytesPerLine(wordWidth),
      addressDigits(static_cast<int>(wxString::Format("%x", std::max(wordCount - 1, 0)).length())),
      font(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, ChooseFaceName(),
           wxFONTENCODING_CP437),
      recorded(buffer),
      baseline(buffer) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_ALWAYS);
    DisableKeyboardScrolling();
    UpdateLayout();
    caret = std::make_unique<HexCaret>(this, wxSize(charWidth, charHeight));
    UpdateCaret();
}

HexEdit::~HexEdit() {
    backDC.reset();  // the context lets go of the bitmap before the bitmap goes
    if (findDialog) findDialog->Destroy();
}

void HexEdit::UpdateLayout() {
    {
        wxClientDC dc(this);
        dc.SetFont(font);
        charWidth = std::max(dc.GetCharWidth(), 1);
        charHeight = std::max(dc.GetCharHeight(), 1);
    }
    const wxSize client = GetClientSize();
    wordsPerLine = (client.x / charWidth - addressDigits - 4) / (3 * wordWidth + 1);
    wordsPerLine = std::max(std::min(wordsPerLine, maxWordsPerLine), 1);
    bytesPerLine = wordsPerLine * wordWidth;
    topWord = topWord / wordsPerLine * wordsPerLine;
    visibleLines = std::max(client.y / charHeight, 1);
    const int totalLines = (wordCount + wordsPerLine - 1) / wordsPerLine + 1;
    SetScrollbars(1, charHeight, 1, totalLines, 0, topWord / wordsPerLine, true);
    maxTopWord = (totalLines - visibleLines) * wordsPerLine;
    while (topWord > maxTopWord) topWord -= wordsPerLine;
    if (topWord < 0) topWord = 0;
    CreateBackBuffer();
    UpdateView();
}

void HexEdit::OnSize(wxSizeEvent&) {
    UpdateLayout();
}

void HexEdit::OnScroll(wxScrollWinEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_LINEUP)
        topWord -= wordsPerLine;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        topWord += wordsPerLine;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        topWord -= (visibleLines - 1) * wordsPerLine;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        topWord += (visibleLines - 1) * wordsPerLine;
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK)
        topWord = event.GetPosition() * wordsPerLine;
    if (topWord > maxTopWord) topWord = maxTopWord;
    if (topWord < 0) topWord = 0;
    Scroll(0, topWord / wordsPerLine);
    UpdateView();
}

void HexEdit::CreateBackBuffer() {
    backDC.reset();
    const wxSize size = GetSize();
    backBitmap = std::make_unique<wxBitmap>(std::max(size.x, 1), std::max(size.y, 1));
    backDC = std::make_unique<wxMemoryDC>(*backBitmap);
    staleView = true;
    PrepareStyles();
}

void HexEdit::Redraw() {
    Touch(0, byteCount);
    UpdateView();
}

void HexEdit::Redraw(int firstByte, int endByte) {
    Touch(firstByte, endByte);
    UpdateView();
}

void HexEdit::Touch(int firstByte, int endByte) {
    firstByte = std::max(firstByte, 0);
    endByte = std::min(endByte, byteCount);
    if (firstByte >= endByte) return;
    pending.Add(firstByte, endByte);
    staleBytes.Add(firstByte, endByte);
}

void HexEdit::UpdateView() {
    ++viewUpdates;
    RecordChanges();
    UpdateChanged();
    UpdateCaret();
    Render();
    // Accessibility tools get no text from a drawn control: they read where
    // the cursor is and the value there, as the status line says it.
    const wxString status = StatusText();
    if (status != accessibleStatus) {
        accessibleStatus = status;
        SetAccessibleDescription(this, status);
    }
}

wxBitmap HexEdit::Picture() const {
    if (!backBitmap) return wxBitmap();
    wxBitmap copy(backBitmap->GetWidth(), backBitmap->GetHeight());
    {
        wxMemoryDC dc(copy);
        dc.Blit(0, 0, copy.GetWidth(), copy.GetHeight(), backDC.get(), 0, 0, wxCOPY);
    }
    return copy;
}

// The back buffer is drawn whenever what the view shows changes (UpdateView), so a
// paint only copies the parts the toolkit asks for: a scroll bar fading over
// the view or a blinking caret costs a small copy, not a new drawing.
void HexEdit::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    for (wxRegionIterator part(GetUpdateRegion()); part; ++part) {
        const wxRect rect = part.GetRect();
        dc.Blit(rect.x, rect.y, rect.width, rect.height, backDC.get(), rect.x, rect.y, wxCOPY);
    }
    if (caret) caret->Draw(dc);
}

void HexEdit::OnSysColourChanged(wxSysColourChangedEvent& event) {
    PrepareStyles();
    staleView = true;
    UpdateView();
    event.Skip();
}

void HexEdit::OnFocus(wxFocusEvent& event) {
    // While the focus moves, HasFocus() may still say what it was.
    focused = event.GetEventType() == wxEVT_SET_FOCUS;
    // Typing after the keyboard was elsewhere is a new run.
    EndTypingRun();
    UpdateView();
}

void HexEdit::UpdateCaret() {
    if (!caret) return;
    const int word = cursor / 2 / wordWidth;
    if (focused && topWord <= word && word < topWord + (visibleLines - 1) * wordsPerLine) {
        const int u = cursor % (2 * bytesPerLine);
        const int row = cursor / 2 / bytesPerLine - topWord / wordsPerLine;
        const int column =
            hexColumn ? (2 * wordWidth + 1) * (u / (2 * wordWidth)) + u % (2 * wordWidth) + addressDigits + 2
                      : HexWidth() + addressDigits + 4 + u / 2;
        caret->ShowAt(wxPoint(column * charWidth, (row + 1) * charHeight));
    } else {
        caret->Hide();
    }
}
