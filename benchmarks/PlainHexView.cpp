// The anchor of editor-vs-hexview: the plainest wx hex view of a buffer (1 MiB
// by default, `--mebibytes N`) in a frame the size of the programmer's memory
// window (`--width`, `--height`), drawing the lines it shows as address,
// hexadecimal and characters in the memory editor's font, one text call a
// line, and nothing else. It takes the keys the benchmark sends: a hexadecimal
// digit overwrites the digit under the cursor, Page Down and Page Up scroll,
// Ctrl+A selects everything, Ctrl+C puts the selection on the clipboard as
// hexadecimal text and Ctrl+V writes such text back from the cursor.
#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#include <wx/window.h>

namespace {
// Looks among fixed-width faces only, since the columns line up only with equal character widths.
// Without a preferred face it takes the first one found, or an empty name when there is none.
wxString FaceName() {
    const wxArrayString faces = wxFontEnumerator::GetFacenames(wxFONTENCODING_ISO8859_1, true);
    for (const char* preferred : {"Courier New", "Courier"})
        if (faces.Index(preferred, true) != wxNOT_FOUND) return preferred;
    return faces.empty() ? wxString() : faces[0];
}

// Keeps three pieces of state over the bytes: the first line shown, a cursor counted in
// hexadecimal digits, and whether everything is selected. There is no partial selection. Whatever
// changes the picture calls Refresh, and OnPaint draws from this state.
class PlainHexView : public wxWindow {
  public:
    PlainHexView(wxWindow* parent, std::size_t size)
        : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL),
          bytes(size),
          font(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, FaceName(),
               wxFONTENCODING_CP437) {
        // The second term shifts the pattern by one every 251 bytes; without it the bytes would
        // repeat every 256. Byte 251 is 1757 + 1 = 1758, which is stored as 222.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
        wxClientDC dc(this);
        dc.SetFont(font);
        lineHeight = dc.GetCharHeight();
        charWidth = dc.GetCharWidth();
        // OnPaint clears the background itself, so the toolkit need not erase it first.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &PlainHexView::OnPaint, this);
        Bind(wxEVT_CHAR, &PlainHexView::OnChar, this);
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { SetFocus(); });
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            // As many bytes a line as the width holds, as the memory editor does.
            bytesPerLine = std::max((GetClientSize().x / charWidth - 10) / 4, 1);
            // Another width changes the number of lines, so top is limited again and the scrollbar
            // set anew.
            ScrollTo(top);
            event.Skip();
        });
    }

  private:
    // Counts the line cut off at the bottom too: 540 pixels at 16 a line give 33 + 1 = 34.
    int Shown() const { return GetClientSize().y / lineHeight + 1; }

    void ScrollTo(int line) {
        top = std::max(std::min(line, static_cast<int>(Lines()) - Shown() + 1), 0);
        SetScrollbar(wxVERTICAL, top, Shown(), static_cast<int>(Lines()));
        Refresh(false);
    }

    // Rounded up, so that a last line with fewer bytes counts.
    std::size_t Lines() const {
        return (bytes.size() + static_cast<std::size_t>(bytesPerLine) - 1) /
               static_cast<std::size_t>(bytesPerLine);
    }

    wxString Line(std::size_t line) const {
        static const char digits[] = "0123456789ABCDEF";
        wxString text = wxString::Format("%06zx: ", line * static_cast<std::size_t>(bytesPerLine));
        wxString characters;
        for (std::size_t p = line * static_cast<std::size_t>(bytesPerLine);
             p < std::min((line + 1) * static_cast<std::size_t>(bytesPerLine), bytes.size()); ++p) {
            text << digits[bytes[p] >> 4] << digits[bytes[p] & 15] << ' ';
            characters << (bytes[p] >= 0x20 && bytes[p] <= 0x7E ? wxUniChar(bytes[p]) : wxUniChar('.'));
        }
        return text + "| " + characters;
    }

    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        dc.SetFont(font);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Text is drawn without a background by default; the solid mode is what makes the
        // selection colour visible.
        if (selecting) {
            dc.SetTextBackground(wxColour(51, 102, 204));
            dc.SetTextForeground(*wxWHITE);
            dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        }
        for (int row = 0; row < Shown() && static_cast<std::size_t>(top + row) < Lines(); ++row)
            dc.DrawText(Line(static_cast<std::size_t>(top + row)), 2, row * lineHeight);
    }

    void OnChar(wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        // One line less than fits whole, so a line stays in view across a page.
        const int page = std::max(GetClientSize().y / lineHeight - 1, 1);
        if (key == WXK_PAGEDOWN || key == WXK_PAGEUP) {
            ScrollTo(top + (key == WXK_PAGEDOWN ? page : -page));
        } else if (key == 1) {
            selecting = true;
            Refresh(false);
        } else if (key == 3 && selecting) {
            Copy();
        } else if (key == 22) {
            Paste();
        } else if (isxdigit(key) && !event.ControlDown()) {
            // Setting bit 0x20 turns capitals into small letters, so 'B' and 'b' both give 11.
            const int digit = key <= '9' ? key - '0' : (key | 0x20) - 'a' + 10;
            unsigned char& byte = bytes[cursor / 2];
            // An even cursor means the high digit, an odd one the low. With cursor 5 and digit 7,
            // byte 2 goes from 3C to 37.
            byte =
                static_cast<unsigned char>(cursor % 2 ? (byte & 0xF0) | digit : (byte & 0x0F) | digit << 4);
            // Stays on the last digit at the end, so typing on overwrites it.
            cursor = std::min(cursor + 1, 2 * bytes.size() - 1);
            selecting = false;
            Refresh(false);
        } else {
            event.Skip();
        }
    }

    void Copy() {
        static const char digits[] = "0123456789ABCDEF";
        wxString text;
        // Two digits and a space for each byte, reserved at once to avoid growing the text step by
        // step.
        text.reserve(3 * bytes.size());
        for (unsigned char byte : bytes) text << digits[byte >> 4] << digits[byte & 15] << ' ';
        if (wxTheClipboard->Open()) {
            // The clipboard takes ownership of the data object, so it is not deleted here.
            wxTheClipboard->SetData(new wxTextDataObject(text));
            wxTheClipboard->Close();
        }
    }

    void Paste() {
        if (!wxTheClipboard->Open()) return;
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data)) {
            const wxString text = data.GetText();
            // Starts at a whole byte, even when the cursor is on its low digit.
            std::size_t p = selecting ? 0 : cursor / 2;
            int high = -1;
            for (wxUniChar c : text) {
                // Anything but a hexadecimal digit is skipped, and digits pair up across the gaps:
                // "4A 5" writes 4A and drops the lone 5. Text beyond the last byte is ignored; the
                // buffer never grows.
                if (!c.IsAscii() || !isxdigit(static_cast<int>(c.GetValue()))) continue;
                const int v = static_cast<int>(c.GetValue());
                const int digit = v <= '9' ? v - '0' : (v | 0x20) - 'a' + 10;
                if (high < 0) {
                    high = digit;
                } else if (p < bytes.size()) {
                    bytes[p++] = static_cast<unsigned char>(high << 4 | digit);
                    high = -1;
                }
            }
        }
        wxTheClipboard->Close();
        Refresh(false);
    }

    std::vector<unsigned char> bytes;
    wxFont font;
    int lineHeight = 1;
    int charWidth = 1;
    int bytesPerLine = 16;
    int top = 0;  // the first line shown
    std::size_t cursor = 0;
    bool selecting = false;
};

class PlainHexViewApp : public wxApp {
  public:
    bool OnInit() override {
        long mebibytes = 1, width = 310, height = 540;
        // Options come in pairs of name and value; a last name without a value is not looked at.
        for (int i = 1; i + 1 < argc; i += 2) {
            if (argv[i] == "--mebibytes") argv[i + 1].ToLong(&mebibytes);
            if (argv[i] == "--width") argv[i + 1].ToLong(&width);
            if (argv[i] == "--height") argv[i + 1].ToLong(&height);
        }
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Plain hex view", wxPoint(0, 0),
                                  wxSize(static_cast<int>(width), static_cast<int>(height)));
        // The frame owns the view and, as its only child, stretches it over the client area. The
        // shift turns mebibytes into bytes.
        new PlainHexView(frame, static_cast<std::size_t>(mebibytes) << 20);
        frame->Show();
        return true;
    }
};
}  // namespace

wxIMPLEMENT_APP(PlainHexViewApp);
