// The hex editor's layout, texts, scrolling, stripes, selection colours, cursor boxes and caret.
#include <gtest/gtest.h>

#include <wx/window.h>

#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <iterator>

#include "EditorInFrame.h"
#include "WxTestHarness.h"

namespace {
const std::string kStripe = "201,234,253";
const std::string kHeaderBackground = "128,128,128";
const std::string kBlack = "0,0,0";

std::string Window() {
    return Rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
}
std::string Highlight() {
    return Rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
}

class HexEditDisplay : public EditorInFrame {};
}  // namespace

TEST_F(HexEditDisplay, AddressDigitsCountTheDigitsOfTheLastWordAddress) {
    const struct {
        int wordCount, digits;
        const char* firstLine;
    } cases[] = {
        {1, 1, "0:"}, {16, 1, "0:"}, {17, 2, "00:"}, {64, 2, "00:"}, {256, 2, "00:"}, {1048576, 5, "00000:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wordCount);
        MakeEditor(c.wordCount, 1, 80, 10);
        EXPECT_EQ(editor->AddressDigits(), c.digits);
        EXPECT_TRUE(editor->FormatLine(0, 16).StartsWith(c.firstLine));
        DestroyTopLevelWindows();
    }
}

TEST_F(HexEditDisplay, WordsPerLineFollowTheClientWidthBetweenOneAndSixteen) {
    // A line needs addressDigits + 4 + words x (3 x wordWidth + 1) cells.
    const struct {
        const char* what;
        int wordCount, wordWidth, columns, wordsPerLine, scrollLines;
    } cases[] = {
        {"narrower than one word", 256, 1, 3, 1, 257},
        {"exactly three one-byte words", 256, 1, 18, 3, 87},
        {"one cell short of three words", 256, 1, 17, 2, 129},
        {"sixteen one-byte words", 256, 1, 70, 16, 17},
        {"very wide", 256, 1, 300, 16, 17},
        {"five two-byte words", 64, 2, 41, 5, 14},
        {"eight two-byte words", 64, 2, 62, 8, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEditor(c.wordCount, c.wordWidth, c.columns, 5);
        EXPECT_EQ(editor->WordsPerLine(), c.wordsPerLine);
        EXPECT_EQ(editor->BytesPerLine(), c.wordsPerLine * c.wordWidth);
        EXPECT_EQ(ScrollLines(), c.scrollLines);
        EXPECT_EQ(editor->VisibleLines(), 5);
        DestroyTopLevelWindows();
    }
}

TEST_F(HexEditDisplay, The24LC02ShowsSixteenLabelledLinesOfSixteenBytes) {
    MakeEditor(256, 1, 70, 17);
    for (int i = 0; i < 256; ++i) editor->buffer[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    editor->Redraw();
    ASSERT_EQ(editor->WordsPerLine(), 16);
    EXPECT_EQ(editor->VisibleLines(), 17);
    EXPECT_EQ(editor->MaxTopWord(), 0);
    EXPECT_EQ(editor->FormatHeader(16),
              "    00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f | 0123456789abcdef");
    EXPECT_EQ(editor->FormatLine(0x40, 16),
              "40: 40 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F | @ABCDEFGHIJKLMNO");
    EXPECT_EQ(editor->FormatLine(0xa0, 16),
              "a0: A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF | ................");
    EXPECT_EQ(editor->FormatLine(0xf0, 16),
              "f0: F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF | ................");
}

TEST_F(HexEditDisplay, HeaderLabelsEachWordColumnOverBothAreas) {
    const struct {
        int wordCount, wordWidth, perLine;
        const char* header;
    } cases[] = {
        {64, 2, 4, "      00   01   02   03 |  0 1 2 3"},
        {16, 1, 2, "   00 01 | 01"},
        {16, 3, 2, "       00     01 |  00 01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        MakeEditor(c.wordCount, c.wordWidth, 60, 5);
        EXPECT_EQ(editor->FormatHeader(c.perLine), c.header);
        DestroyTopLevelWindows();
    }
}

TEST_F(HexEditDisplay, OnlyPrintableAsciiShowsAsItself) {
    MakeEditor(8, 1, 70, 5);
    editor->buffer = {0x00, 0x1F, 0x20, 0x41, 0x7E, 0x7F, 0x80, 0xFF};
    EXPECT_EQ(editor->FormatLine(0, 8), "0: 00 1F 20 41 7E 7F 80 FF | .. A~...");
}

TEST_F(HexEditDisplay, TwoByteWordsShowFourDigitsAndTwoCharacters) {
    MakeEditor(64, 2, 62, 10);
    editor->buffer[0] = 0x12;
    editor->buffer[1] = 0x41;
    EXPECT_EQ(editor->FormatLine(0, 2), "00: 1241 0000 | .A..");
}

TEST_F(HexEditDisplay, ScrollEventsMoveTheViewByWholeLinesWithinItsRange) {
    // 256 words at 16 per line in 9 lines: 8 data lines, so the view can start at most at line 8.
    const struct {
        const char* what;
        wxEventType type;
        int position, startTop, top;
    } cases[] = {
        {"line down", wxEVT_SCROLLWIN_LINEDOWN, 0, 0, 16},
        {"line up at the top", wxEVT_SCROLLWIN_LINEUP, 0, 0, 0},
        {"line up", wxEVT_SCROLLWIN_LINEUP, 0, 48, 32},
        {"page down", wxEVT_SCROLLWIN_PAGEDOWN, 0, 0, 128},
        {"page down past the end", wxEVT_SCROLLWIN_PAGEDOWN, 0, 48, 128},
        {"page up", wxEVT_SCROLLWIN_PAGEUP, 0, 128, 0},
        {"thumb track", wxEVT_SCROLLWIN_THUMBTRACK, 5, 0, 80},
        {"thumb track past the end", wxEVT_SCROLLWIN_THUMBTRACK, 12, 0, 128},
        {"thumb release", wxEVT_SCROLLWIN_THUMBRELEASE, 3, 32, 32},
    };
    MakeEditor(256, 1, 70, 9);
    ASSERT_EQ(editor->MaxTopWord(), 128);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wxScrollWinEvent start(wxEVT_SCROLLWIN_THUMBTRACK, c.startTop / 16, wxVERTICAL);
        editor->ProcessWindowEvent(start);
        ASSERT_EQ(editor->TopWord(), c.startTop);
        wxScrollWinEvent event(c.type, c.position, wxVERTICAL);
        editor->ProcessWindowEvent(event);
        EXPECT_EQ(editor->TopWord(), c.top);
        EXPECT_EQ(editor->GetViewStart().y, c.top / 16);
        EXPECT_TRUE(editor->FormatLine(c.top, 16).StartsWith(wxString::Format("%02x:", c.top)));
    }
}

TEST_F(HexEditDisplay, AViewTallerThanTheDataNeverScrolls) {
    MakeEditor(256, 1, 70, 30);
    for (wxEventType type :
         {wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK}) {
        wxScrollWinEvent event(type, 4, wxVERTICAL);
        editor->ProcessWindowEvent(event);
        EXPECT_EQ(editor->TopWord(), 0);
    }
    const int separatorBlank = editor->AddressDigits() + 1 + 16 * 3;
    EXPECT_EQ(CellColour(separatorBlank, 15), kStripe);   // words e0 to ef: data line 14
    EXPECT_EQ(CellColour(separatorBlank, 16), Window());  // words f0 to ff: data line 15
    // Below the last data line the window background shows: no address, no stripe.
    EXPECT_EQ(CellColour(0, 20), Window());
    EXPECT_EQ(CellColour(separatorBlank, 20), Window());
}

TEST_F(HexEditDisplay, StripesStayWithTheirLinesWhenTheViewScrolls) {
    MakeEditor(256, 1, 70, 9);
    const int separatorBlank = editor->AddressDigits() + 1 + 16 * 3;  // the blank before the bar
    EXPECT_EQ(CellColour(0, 0), kHeaderBackground);
    EXPECT_EQ(PixelColour(0, editor->CharHeight() + 1), kHeaderBackground) << "the address";
    EXPECT_EQ(CellColour(separatorBlank, 1), kStripe);
    EXPECT_EQ(CellColour(separatorBlank, 2), Window());
    wxScrollWinEvent event(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
    editor->ProcessWindowEvent(event);
    EXPECT_EQ(CellColour(separatorBlank, 1), Window());
    EXPECT_EQ(CellColour(separatorBlank, 2), kStripe);
}

TEST_F(HexEditDisplay, ASelectionIsHighlightedWithTheGapsBetweenItsWords) {
    // Bytes 18 to 47: from the middle of data line 2 to the middle of data line 5.
    MakeEditor(256, 1, 70, 9);
    SelectBytes(0x18, 0x47);
    const auto gapBefore = [&](int byteInLine) { return editor->AddressDigits() + 1 + 3 * byteInLine; };
    EXPECT_EQ(CellColour(gapBefore(8), 2), Window()) << "before the selection, on an odd line";
    EXPECT_EQ(CellColour(gapBefore(9), 2), Highlight()) << "inside the selection on its first line";
    EXPECT_EQ(CellColour(gapBefore(15), 2), Highlight());
    for (int line : {3, 4})
        for (int byte : {1, 8, 15}) EXPECT_EQ(CellColour(gapBefore(byte), line), Highlight()) << line;
    EXPECT_EQ(CellColour(gapBefore(7), 5), Highlight()) << "between the last two selected bytes";
    EXPECT_EQ(CellColour(gapBefore(8), 5), kStripe) << "after the selection, on an even line";
    EXPECT_EQ(CellColour(gapBefore(1), 1), kStripe) << "a line wholly outside";

    Key(WXK_RIGHT);
    EXPECT_FALSE(editor->Selecting());
    EXPECT_EQ(CellColour(gapBefore(1), 3), kStripe);
}

TEST_F(HexEditDisplay, CursorBoxesShowWithoutFocusAndGoWithTheirLine) {
    MakeEditor(256, 1, 70, 9);
    // Byte 0x23 sits on data line 3 in word column 3.
    GoTo(2 * 0x23 + 1);
    const int hexCell = editor->AddressDigits() + 2 + 3 * 3;
    const int characterCell = editor->AddressDigits() + 16 * 3 + 4 + 3;
    const int w = editor->CharWidth(), h = editor->CharHeight();
    const int middle = 3 * h + h / 2;
    EXPECT_EQ(PixelColour(hexCell * w, middle), kBlack) << "left edge of the box round both digits";
    EXPECT_EQ(PixelColour(hexCell * w + 2 * w, middle), kBlack) << "right edge";
    EXPECT_EQ(PixelColour(characterCell * w, middle), kBlack);
    EXPECT_EQ(PixelColour(characterCell * w + w, middle), kBlack);

    wxScrollWinEvent event(wxEVT_SCROLLWIN_THUMBTRACK, 5, wxVERTICAL);
    editor->ProcessWindowEvent(event);
    for (int line = 1; line < 9; ++line)
        EXPECT_NE(PixelColour(hexCell * w, line * h + h / 2), kBlack) << line;
}

TEST_F(HexEditDisplay, TheCaretSitsOnTheEditedDigitOrCharacterWhileFocused) {
    MakeEditor(64, 2, 62, 6);
    const int w = editor->CharWidth(), h = editor->CharHeight();
    // A real click on the second word: the toolkit gives the editor the focus.
    wxUIActionSimulator simulator;
    simulator.MouseMove(editor->ClientToScreen(wxPoint((2 + 2 + 5) * w + w / 2, h + h / 2)));
    Pump(30);
    simulator.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return editor->HasFocus() && editor->Cursor() == 4; }));
    const HexCaret* caret = &editor->Caret();
    EXPECT_TRUE(caret->IsVisible());
    EXPECT_EQ(caret->GetSize(), wxSize(editor->CharWidth(), editor->CharHeight()));

    // Word 9 is the second word of data line 2; nibble 3 of it is its last digit.
    GoTo(2 * 2 * 9 + 3);
    EXPECT_EQ(caret->GetPosition(), wxPoint((2 + 2 + 5 + 3) * w, 2 * h));
    Key(WXK_TAB);
    EXPECT_EQ(caret->GetPosition(), wxPoint((2 + 8 * 5 + 4 + 3) * w, 2 * h));

    wxScrollWinEvent event(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
    editor->ProcessWindowEvent(event);
    EXPECT_EQ(caret->GetPosition(), wxPoint((2 + 8 * 5 + 4 + 3) * w, h));
    editor->ProcessWindowEvent(event);
    EXPECT_FALSE(caret->IsVisible()) << "the cursor's line went out of view";
    editor->ProcessWindowEvent(event);
    EXPECT_FALSE(caret->IsVisible());
    wxScrollWinEvent back(wxEVT_SCROLLWIN_THUMBTRACK, 0, wxVERTICAL);
    editor->ProcessWindowEvent(back);
    EXPECT_TRUE(caret->IsVisible());

    // With the focus in another window the caret goes; the cursor boxes stay.
    auto* other = new wxFrame(nullptr, wxID_ANY, "Other", wxPoint(600, 0), wxSize(200, 100));
    auto* text = new wxTextCtrl(other, wxID_ANY);
    other->Show();
    text->SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return !caret->IsVisible(); }));
    EXPECT_EQ(PixelColour((2 + 2 + 5 + 2) * w, 2 * h + h / 2), kBlack);
}

// The cursor cell shows the byte's value as it is now in both halves of the
// blink, also when the byte changed while the cell was lit (keys pressed while
// an action wrote new contents); and the blinking stops when all is quiet.
TEST_F(HexEditDisplay, TheCursorCellAlwaysShowsTheCurrentValue) {
    MakeEditor(64, 1, 62, 6);
    const int w = editor->CharWidth(), h = editor->CharHeight();
    ClickCell(editor->AddressDigits() + 2, 1);
    ASSERT_TRUE(PumpUntil([&] { return editor->HasFocus() && editor->Caret().IsVisible(); }));
    const HexCaret& caret = editor->Caret();
    const wxRect cell(caret.GetPosition(), caret.GetSize());
    const wxRect onScreen(editor->ClientToScreen(cell.GetPosition()), cell.GetSize());

    for (unsigned char value : {0x00, 0xB7, 0x3C}) {
        SCOPED_TRACE(static_cast<int>(value));
        ASSERT_TRUE(PumpUntil([&] { return caret.IsLit(); }));
        editor->buffer[0] = value;
        editor->Redraw();
        const wxImage drawn = editor->Picture().ConvertToImage().GetSubImage(cell);
        // Read the screen while the cell is not lit: unlit before and after a
        // reading that took less than half a blink, so no blink came between.
        bool compared = false;
        for (int attempt = 0; attempt < 20 && !compared; ++attempt) {
            ASSERT_TRUE(PumpUntil([&] { return !caret.IsLit(); }));
            editor->Update();
            Pump(30);
            const auto start = std::chrono::steady_clock::now();
            const bool unlitBefore = !caret.IsLit();
            const wxImage shown = ScreenImage(onScreen);
            const bool quick = std::chrono::steady_clock::now() - start <
                               std::chrono::milliseconds(HexCaret::blinkMilliseconds);
            if (!unlitBefore || caret.IsLit() || !quick || !shown.IsOk()) continue;
            compared = true;
            EXPECT_EQ(0, memcmp(shown.GetData(), drawn.GetData(), static_cast<std::size_t>(w) * h * 3))
                << "the screen shows another value than the editor drew";
        }
        EXPECT_TRUE(compared) << "never read the screen between two blinks";
    }

    EXPECT_TRUE(caret.IsBlinking());
    EXPECT_TRUE(PumpUntil([&] { return !caret.IsBlinking(); }, 4 * HexCaret::quietMilliseconds));
    EXPECT_TRUE(caret.IsLit()) << "a caret that stopped blinking stays shown";
    Key(WXK_RIGHT);
    EXPECT_TRUE(caret.IsBlinking()) << "a key starts the blinking again";
}

// A window lying over the editor, as a tool window dragged over a memory
// window: neither a redraw after new data nor scrolling paints over it, and
// the part of the editor beside it shows the new picture.
TEST_F(HexEditDisplay, TheEditorNeverPaintsOverAWindowLyingOnTopOfIt) {
    frame = new wxFrame(nullptr, wxID_ANY, "Hex", wxPoint(0, 0), wxSize(700, 400));
    editor = new HexEdit(frame, 256, 1);
    editor->SetSize(0, 0, 700, 400);
    const int w = editor->CharWidth(), h = editor->CharHeight();
    auto* cover = new wxWindow(frame, wxID_ANY, wxPoint(0, 2 * h), wxSize(40 * w, 4 * h));
    cover->SetBackgroundColour(wxColour(200, 30, 30));
    frame->Show();
    // The blank in front of byte 6 of a line.
    const int gap = editor->AddressDigits() + 1 + 3 * 6;
    const wxPoint underCover = editor->ClientToScreen(wxPoint(gap * w + w / 2, 3 * h + h / 2));
    const wxPoint besideCover = editor->ClientToScreen(wxPoint(gap * w + w / 2, 7 * h + h / 2));
    ASSERT_TRUE(PumpUntil([&] { return ScreenColour(underCover) == "200,30,30"; }));

    const std::string before = ScreenColour(besideCover);
    Key(1, wxMOD_CONTROL);  // select all: every data line in the highlight colour
    ASSERT_TRUE(PumpUntil([&] { return ScreenColour(besideCover) != before; }))
        << "the editor did not show the selection";
    EXPECT_EQ(ScreenColour(besideCover), Highlight());
    for (wxEventType type : {wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_TOP}) {
        const PaintCount painted(editor);
        wxScrollWinEvent event(type, 0, wxVERTICAL);
        editor->ProcessWindowEvent(event);
        editor->Redraw();
        ASSERT_TRUE(PumpUntil([&] { return painted.Count() > 0; })) << "the editor was not painted";
        EXPECT_EQ(ScreenColour(underCover), "200,30,30") << "painted over the window on top";
    }
}

// A part of the view painted on its own: what the screen shows there, and in
// the lines around it, is the view's picture pixel for pixel.
TEST_F(HexEditDisplay, APartPaintedOnItsOwnShowsTheViewsPictureThere) {
    MakeEditor(256, 1, 70, 9);
    for (int p = 0; p < 256; ++p)
        editor->buffer[static_cast<std::size_t>(p)] = static_cast<unsigned char>(p * 7);
    SelectBytes(0x2A, 0x3D);  // a selection edge and the cursor boxes inside the part
    const int w = editor->CharWidth(), h = editor->CharHeight();
    const wxPoint header = editor->ClientToScreen(wxPoint(w, h / 2));
    ASSERT_TRUE(PumpUntil([&] { return ScreenColour(header) == kHeaderBackground; }));
    const wxRect lines(0, 2 * h, editor->GetClientSize().x, 4 * h);
    const auto differing = [&] {
        const wxImage screen =
            ScreenImage(wxRect(editor->ClientToScreen(lines.GetPosition()), lines.GetSize()));
        const wxImage picture = editor->Picture().ConvertToImage().GetSubImage(lines);
        int count = 0;
        for (int y = 0; y < lines.height; ++y)
            for (int x = 0; x < lines.width; ++x)
                if (screen.GetRed(x, y) != picture.GetRed(x, y) ||
                    screen.GetGreen(x, y) != picture.GetGreen(x, y) ||
                    screen.GetBlue(x, y) != picture.GetBlue(x, y))
                    ++count;
        return count;
    };
    // The whole view is on screen first.
    PumpUntil([&] { return differing() == 0; });

    // Data lines 3 and 4, from the middle of the address column to the middle of the character area.
    const PaintCount painted(editor);
    editor->RefreshRect(wxRect(3 * w / 2, 3 * h, 55 * w + 3, 2 * h), false);
    ASSERT_TRUE(PumpUntil([&] { return painted.Count() > 0; })) << "the part was not painted";
    EXPECT_EQ(differing(), 0) << "pixels of data lines 2 to 5 on screen differ from the view's picture";
}

// A key draws again only the rows it changed (the bytes written, the old and
// new cursor rows, the rows whose selection changed): after every step of a
// session the screen and the view's picture show pixel for pixel what a
// repaint of the whole view shows (a change of the system colours draws
// everything again).
TEST_F(HexEditDisplay, AKeyLeavesTheScreenAsARepaintOfTheWholeViewShowsIt) {
    const struct Step {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"a typed digit", [this] { Type("7"); }},
        {"digits typed on into the next line",
         [this] {
             GoTo(2 * 16 - 1);
             Type("ab");
         }},
        {"a selection grown with Shift+Down", [this] { KeyTimes(WXK_DOWN, 2, wxMOD_SHIFT); }},
        {"the selection shrunk with Shift+Up", [this] { Key(WXK_UP, wxMOD_SHIFT); }},
        {"a digit typed over the selection", [this] { Type("c"); }},
        {"Left, ending the selection", [this] { Key(WXK_LEFT); }},
        {"Ctrl+A", [this] { Key(1, wxMOD_CONTROL); }},
        {"Page Down", [this] { Key(WXK_PAGEDOWN); }},
        {"characters typed in the character area",
         [this] {
             UseCharacterArea();
             Type("Hi");
         }},
        {"Ctrl+End, to the incomplete last line", [this] { Key(WXK_END, wxMOD_CONTROL); }},
        {"Page Up", [this] { Key(WXK_PAGEUP); }},
        {"an undo", [this] { Key(26, wxMOD_CONTROL); }},
        {"bytes the owner wrote",
         [this] {
             editor->buffer[0x95] = 0x41;
             editor->buffer[0x96] = 0x42;
             editor->Redraw(0x95, 0x97);
         }},
        {"the contents marked unchanged", [this] { editor->MarkUnchanged(); }},
    };
    for (std::size_t count = 1; count <= std::size(steps); ++count) {
        SCOPED_TRACE(steps[count - 1].what);
        // 250 bytes: the last data line is incomplete.
        MakeEditor(250, 1, 70, 9);
        for (int p = 0; p < 250; ++p)
            editor->buffer[static_cast<std::size_t>(p)] = static_cast<unsigned char>(p * 37 + 11);
        editor->MarkUnchanged();
        const wxRect view(editor->ClientToScreen(wxPoint(0, 0)), editor->GetClientSize());
        const auto shown = [&] {
            // The screen once it shows the view's picture (or as it stays).
            const wxImage picture = editor->Picture().ConvertToImage().GetSubImage(wxRect(view.GetSize()));
            wxImage screen;
            PumpUntil([&] {
                screen = ScreenImage(view);
                return screen.IsOk() && memcmp(screen.GetData(), picture.GetData(),
                                               static_cast<std::size_t>(view.width) * view.height * 3) == 0;
            });
            return std::make_pair(screen, picture);
        };
        // The whole view on screen before the steps, which then paint only what they change.
        ASSERT_TRUE(shown().first.IsOk());
        for (std::size_t i = 0; i < count; ++i) steps[i].act();

        const auto [screen, picture] = shown();
        wxSysColourChangedEvent colours;
        editor->ProcessWindowEvent(colours);
        const auto [repaintedScreen, repaintedPicture] = shown();
        ASSERT_TRUE(screen.IsOk() && repaintedScreen.IsOk());
        const std::size_t bytes = static_cast<std::size_t>(view.width) * view.height * 3;
        EXPECT_EQ(0, memcmp(picture.GetData(), repaintedPicture.GetData(), bytes))
            << "the view's picture differs from a whole repaint";
        EXPECT_EQ(0, memcmp(screen.GetData(), repaintedScreen.GetData(), bytes))
            << "the screen differs from a whole repaint";
        DestroyTopLevelWindows();
    }
}
