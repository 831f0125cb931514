// Which keys the editor keeps and which it lets go on to the menus and the
// window switching, and the focus that a click gives it.
#include <gtest/gtest.h>

#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "EditorInFrame.h"

namespace {
class HexEditKeys : public EditorInFrame {};

struct KeyCase {
    const char* what;
    int code, modifiers;
    bool kept;
};
}  // namespace

TEST_F(HexEditKeys, TheEditorKeepsItsOwnKeysAndLetsEveryOtherGoOn) {
    const KeyCase cases[] = {
        // What the editor does something with.
        {"a digit", 'a', 0, true},
        {"a blank", ' ', 0, true},
        {"Backspace", WXK_BACK, 0, true},
        {"Delete", WXK_DELETE, 0, true},
        {"Left", WXK_LEFT, 0, true},
        {"Alt+Left: moves ignore Alt", WXK_LEFT, wxMOD_ALT, true},
        {"Ctrl+End", WXK_END, wxMOD_CONTROL, true},
        {"Page Down", WXK_PAGEDOWN, 0, true},
        {"Tab", WXK_TAB, 0, true},
        {"Shift+Tab", WXK_TAB, wxMOD_SHIFT, true},
        {"Ctrl+C", 3, wxMOD_CONTROL, true},
        {"Ctrl+V", 22, wxMOD_CONTROL, true},
        {"Ctrl+A", 1, wxMOD_CONTROL, true},
        // Menu accelerators and mnemonics, window switching, dialog keys.
        {"F5", WXK_F5, 0, false},
        {"F6", WXK_F6, 0, false},
        {"F7", WXK_F7, 0, false},
        {"F1", WXK_F1, 0, false},
        {"F10", WXK_F10, 0, false},
        {"Ctrl+N", 14, wxMOD_CONTROL, false},
        {"Ctrl+O", 15, wxMOD_CONTROL, false},
        {"Ctrl+S", 19, wxMOD_CONTROL, false},
        {"Alt+X", 'x', wxMOD_ALT, false},
        {"Alt+F", 'f', wxMOD_ALT, false},
        {"Alt+7", '7', wxMOD_ALT, false},
        {"Ctrl+Tab", WXK_TAB, wxMOD_CONTROL, false},
        {"Ctrl+Shift+Tab", WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, false},
        {"Alt+Tab", WXK_TAB, wxMOD_ALT, false},
        {"Ctrl+F6", WXK_F6, wxMOD_CONTROL, false},
        {"Ctrl+Shift+A", 1, wxMOD_CONTROL | wxMOD_SHIFT, false},
        {"Ctrl+Alt+V", 22, wxMOD_CONTROL | wxMOD_ALT, false},
        {"Escape", WXK_ESCAPE, 0, false},
        {"Enter", WXK_RETURN, 0, false},
    };
    MakeEditor(64, 1, 70, 6);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        GoTo(6);
        std::fill(editor->buffer.begin(), editor->buffer.end(), 0x11);
        const bool hexArea = editor->HexColumn();
        EXPECT_EQ(Key(c.code, c.modifiers), c.kept);
        if (!c.kept) {
            EXPECT_EQ(editor->Cursor(), 6);
            EXPECT_EQ(editor->HexColumn(), hexArea);
            EXPECT_FALSE(editor->Selecting());
            EXPECT_EQ(Bytes(0, 64), std::vector<unsigned char>(64, 0x11));
        }
        if (editor->HexColumn() != hexArea) Key(WXK_TAB);
    }
}

// The editor beside a text field that has the keyboard, as a memory window
// beside an open settings cell: a click into the editor takes the keyboard
// there, so what the user types next edits the memory, not the field.
TEST_F(HexEditKeys, AClickTakesTheKeyboardFromTheControlThatHadIt) {
    frame = new wxFrame(nullptr, wxID_ANY, "Hex", wxPoint(0, 0), wxSize(800, 300));
    auto* text = new wxTextCtrl(frame, wxID_ANY, "3.3");
    editor = new HexEdit(frame, 64, 1);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(text, 0, wxALIGN_TOP);
    row->Add(editor, 1, wxEXPAND);
    frame->SetSizer(row);
    frame->Show();
    text->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return text->HasFocus() && editor->GetSize().x > 400; }));
    text->SetInsertionPointEnd();

    const int w = editor->CharWidth(), h = editor->CharHeight();
    wxUIActionSimulator simulator;
    // Byte 0x12: data line 2, third byte.
    simulator.MouseMove(editor->ClientToScreen(wxPoint((2 + 2 + 3 * 2) * w + w / 2, 2 * h + h / 2)));
    Pump(30);
    simulator.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return editor->Cursor() == 2 * 0x12; }));
    EXPECT_TRUE(PumpUntil([&] { return editor->HasFocus(); }, 2000))
        << "the click left the keyboard elsewhere";
    simulator.Text("9");
    ASSERT_TRUE(PumpUntil([&] { return editor->Cursor() == 2 * 0x12 + 1 || text->GetValue() != "3.3"; }));
    EXPECT_EQ(editor->buffer[0x12], 0x90);
    EXPECT_EQ(text->GetValue(), "3.3");
}
