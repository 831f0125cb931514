/*
 * Puts a HexEdit into a shown frame, feeds it key and mouse events directly, and reads back what
 * it drew or stored. MakeEditor has to run first, because it sets the frame and editor pointers
 * that the event and reading helpers use. The cursor and selection helpers are built on Key, so
 * they reach a position by the same moves a user would make. An event has been handled by the time
 * its helper returns, without pumping the event loop.
 */
#include "EditorInFrame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <wx/image.h>

#include "WxTestHarness.h"

// The editor is a child of the frame and goes with it. The two pointers are not reset, so they
// must not be used again until MakeEditor has set them.
void EditorInFrame::TearDown() {
    DestroyTopLevelWindows();
}

HexEdit* EditorInFrame::MakeEditor(int wordCount, int wordWidth, int columns, int lines) {
    frame = new wxFrame(nullptr, wxID_ANY, "Hex", wxPoint(0, 0), wxSize(400, 300));
    editor = new HexEdit(frame, wordCount, wordWidth);
    frame->Show();
    Pump(20);
    ResizeTo(columns, lines);
    return editor;
}

void EditorInFrame::ResizeTo(int columns, int lines) {
    // The scroll bar shows only while there is something to scroll, so leave it room
    // within the last cell: the client area holds the same cells with or without it.
    const int w = editor->CharWidth(), h = editor->CharHeight();
    // With cells of 8 x 16 pixels, 70 columns and 5 lines give 567 x 88. A scroll bar may then
    // take up to 7 pixels of width, and 560 / 8 is still 70.
    const wxSize outer(columns * w + w - 1, lines * h + h / 2);
    frame->SetClientSize(outer);
    EXPECT_TRUE(PumpUntil([&] { return editor->GetSize() == outer; }, 2000));
    // The toolkit settles the scroll bar's room after the size itself, later on a busy machine.
    PumpUntil([&] {
        const wxSize client = editor->GetClientSize();
        return client.x / w == columns && client.y / h == lines;
    });
    // The result of the wait above is not checked. If it ran out of time, these two lines report
    // the cell counts that were reached.
    EXPECT_EQ(editor->GetClientSize().x / w, columns);
    EXPECT_EQ(editor->GetClientSize().y / h, lines);
}

bool EditorInFrame::Key(int code, int modifiers) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = code;
    // Codes below WXK_START are characters and are passed as their own Unicode value. Arrows and
    // other special keys carry none.
    event.m_uniChar = code < WXK_START ? code : WXK_NONE;
    event.SetControlDown(modifiers & wxMOD_CONTROL);
    event.SetShiftDown(modifiers & wxMOD_SHIFT);
    event.SetAltDown(modifiers & wxMOD_ALT);
    event.SetEventObject(editor);
    return editor->ProcessWindowEvent(event);
}

void EditorInFrame::KeyTimes(int code, int times, int modifiers) {
    for (int i = 0; i < times; ++i) Key(code, modifiers);
}

// Characters must lie below WXK_START, since Key would send a higher value as a special key.
void EditorInFrame::Type(const wxString& text) {
    for (wxUniChar c : text) Key(static_cast<int>(c.GetValue()));
}

// Right moves one nibble in the hexadecimal area and a whole byte, two nibbles, in the character
// area. Nibble 16 takes 16 or 8 presses, and an odd nibble in the character area is rounded down.
// A failed ASSERT leaves this helper, not the calling test.
void EditorInFrame::GoTo(int nibble) {
    Key(WXK_HOME, wxMOD_CONTROL);
    const int step = editor->HexColumn() ? 1 : 2;
    KeyTimes(WXK_RIGHT, nibble / step);
    ASSERT_EQ(editor->Cursor(), nibble / step * step);
}

void EditorInFrame::SelectBytes(int first, int last) {
    GoTo(2 * first);
    const int step = editor->HexColumn() ? 1 : 2;
    // The hexadecimal area needs one more move to reach the low digit of the last byte: bytes 0 to
    // 4 take 9 moves. In the character area bytes 1 to 3 take 2 moves, and first and last must
    // differ there, because equal ones send no Shift move at all.
    KeyTimes(WXK_RIGHT, (2 * (last - first) + (step == 1 ? 1 : 0)) / step, wxMOD_SHIFT);
    ASSERT_TRUE(editor->Selecting());
}

void EditorInFrame::UseCharacterArea() {
    // Tab switches between the areas, so without the test a second call would switch back.
    if (editor->HexColumn()) Key(WXK_TAB);
}

void EditorInFrame::ClickCell(int column, int line, bool shift) {
    ClickAt(column * editor->CharWidth() + editor->CharWidth() / 2,
            line * editor->CharHeight() + editor->CharHeight() / 2, shift);
}

void EditorInFrame::ClickAt(int x, int y, bool shift) {
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.m_x = x;
    event.m_y = y;
    event.SetLeftDown(true);
    event.SetShiftDown(shift);
    event.SetEventObject(editor);
    editor->ProcessWindowEvent(event);
}

void EditorInFrame::DragTo(int x, int y) {
    wxMouseEvent event(wxEVT_MOTION);
    event.m_x = x;
    event.m_y = y;
    // A motion event counts as dragging in wxWidgets only with a button held down.
    event.SetLeftDown(true);
    event.SetEventObject(editor);
    editor->ProcessWindowEvent(event);
}

std::string EditorInFrame::CellColour(int column, int line) const {
    return PixelColour(column * editor->CharWidth() + editor->CharWidth() / 2,
                       line * editor->CharHeight() + editor->CharHeight() / 2);
}

std::string EditorInFrame::PixelColour(int x, int y) const {
    const wxImage image = editor->Picture().ConvertToImage();
    return Rgb(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
}

std::string EditorInFrame::ScreenColour(const wxPoint& at) {
    // The toolkit's own screen reading does not see what other windows drew.
    const std::string command = "import -window root -crop 1x1+" + std::to_string(at.x) + "+" +
                                std::to_string(at.y) + " -depth 8 rgb:- 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    unsigned char rgb[3] = {};
    // The text "unreadable" cannot equal an "r,g,b" string, so a failed read shows up in the
    // comparison.
    if (!pipe || fread(rgb, 1, 3, pipe.get()) != 3) return "unreadable";
    return Rgb(wxColour(rgb[0], rgb[1], rgb[2]));
}

wxImage EditorInFrame::ScreenImage(const wxRect& rect) {
    const std::string command = "import -window root -crop " + std::to_string(rect.width) + "x" +
                                std::to_string(rect.height) + "+" + std::to_string(rect.x) + "+" +
                                std::to_string(rect.y) + " -depth 8 rgb:- 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    // The cast comes first so that the whole product is computed as size_t.
    const std::size_t size = static_cast<std::size_t>(rect.width) * rect.height * 3;
    auto* rgb = static_cast<unsigned char*>(malloc(size));  // the image takes it and frees it
    if (!pipe || !rgb || fread(rgb, 1, size, pipe.get()) != size) {
        // The image has not taken the memory yet on this path, so it is freed here. A null pointer
        // is allowed.
        free(rgb);
        return wxImage();
    }
    return wxImage(rect.width, rect.height, rgb);
}

std::string Rgb(const wxColour& colour) {
    return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," +
           std::to_string(colour.Blue());
}

// The range must lie inside the buffer. The result is a copy and does not follow later edits.
std::vector<unsigned char> EditorInFrame::Bytes(int first, int count) const {
    return std::vector<unsigned char>(editor->buffer.begin() + first, editor->buffer.begin() + first + count);
}

void CountChanges(void* counter) {
    ++*static_cast<int*>(counter);
}
