#include "HexEdit.h"

#include <algorithm>

#include <wx/caret.h>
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
    SetCaret(new wxCaret(this, charWidth, charHeight));
    caretRest.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RestCaret(); });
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
    Redraw();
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
    Redraw();
}

void HexEdit::CreateBackBuffer() {
    backDC.reset();
    const wxSize size = GetSize();
    backBitmap = std::make_unique<wxBitmap>(std::max(size.x, 1), std::max(size.y, 1));
    backDC = std::make_unique<wxMemoryDC>(*backBitmap);
}

void HexEdit::Redraw() {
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
    // Through the paint event, which the toolkit clips to the parts of the
    // control that no other window covers.
    Refresh(false);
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

// The back buffer is drawn whenever what the view shows changes (Redraw), so a
// paint only copies the parts the toolkit asks for: a scroll bar fading over
// the view or a blinking caret costs a small copy, not a new drawing.
void HexEdit::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    for (wxRegionIterator part(GetUpdateRegion()); part; ++part) {
        const wxRect rect = part.GetRect();
        dc.Blit(rect.x, rect.y, rect.width, rect.height, backDC.get(), rect.x, rect.y, wxCOPY);
    }
}

void HexEdit::OnSysColourChanged(wxSysColourChangedEvent& event) {
    Redraw();
    event.Skip();
}

void HexEdit::OnFocus(wxFocusEvent&) {
    // Typing after the keyboard was elsewhere is a new run.
    EndTypingRun();
    Redraw();
}

void HexEdit::UpdateCaret() {
    wxCaret* caret = GetCaret();
    if (!caret) return;
    const int word = cursor / 2 / wordWidth;
    if (HasFocus() && topWord <= word && word < topWord + (visibleLines - 1) * wordsPerLine) {
        const int u = cursor % (2 * bytesPerLine);
        const int row = cursor / 2 / bytesPerLine - topWord / wordsPerLine;
        const int column =
            hexColumn ? (2 * wordWidth + 1) * (u / (2 * wordWidth)) + u % (2 * wordWidth) + addressDigits + 2
                      : HexWidth() + addressDigits + 4 + u / 2;
        caret->Move(column * charWidth, (row + 1) * charHeight);
        if (!caret->IsVisible()) caret->Show();
    } else if (caret->IsVisible()) {
        caret->Hide();
    }
    WakeCaret();
}

namespace {
constexpr int caretRestMilliseconds = 10000;

// Shows the caret again, so that it takes up the blink time now set.
void Restart(wxCaret* caret) {
    if (!caret || !caret->IsVisible()) return;
    caret->Hide();
    caret->Show();
}
}  // namespace

void HexEdit::WakeCaret() {
    caretRest.StartOnce(caretRestMilliseconds);
    if (!caretResting) return;
    caretResting = false;
    Restart(GetCaret());
}

void HexEdit::RestCaret() {
    if (caretResting) return;
    caretResting = true;
    // A caret shown while the blink time is 0 stays on without its timer.
    const int blinkMilliseconds = wxCaret::GetBlinkTime();
    wxCaret::SetBlinkTime(0);
    Restart(GetCaret());
    wxCaret::SetBlinkTime(blinkMilliseconds);
}
