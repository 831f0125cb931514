// The keyboard in the tool-window layer: a click gives the focus to the
// control clicked, the window with the focus is the active one on top,
// Ctrl+Tab and Ctrl+F6 switch windows, and each window is named for
// accessibility tools.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "AccessibleName.h"
#include "ActionWindow.h"
#include "BitAliasWindow.h"
#include "DeviceHelpWindow.h"
#include "HexEdit.h"
#include "LogWindow.h"
#include "MemoryWindow.h"
#include "SettingsWindow.h"
#include "ToolParentFrame.h"
#include "ToolPlacement.h"
#include "WxTestHarness.h"

namespace {
// Four tool windows side by side, created in the order Log, Data, Settings, Action.
class ToolFocus : public testing::Test {
  protected:
    // The creation order matters: the Ctrl+Tab test expects windows to follow each other in it.
    // The rectangles do not overlap, so a simulated click on one window cannot land on another.
    void SetUp() override {
        frame = new ToolParentFrame(nullptr, wxID_ANY, "Tools", wxPoint(0, 0), wxSize(1000, 700),
                                    wxDEFAULT_FRAME_STYLE, "frame");
        log = new LogWindow(frame, "Log", wxPoint(10, 10), wxSize(300, 200), nullptr);
        log->AddLine("first line");
        memory = new MemoryWindow(frame, "Data", wxPoint(320, 10), wxSize(450, 300), nullptr, 1, 256);
        settings = new SettingsWindow(frame, "Settings", wxPoint(10, 320), wxSize(300, 200), nullptr);
        settings->grid->Append(new wxFloatProperty("Supply Voltage", "SupplyVoltage", 3.3));
        action = new ActionWindow(frame, "Action", wxPoint(320, 320), wxSize(450, 150), nullptr, 3);
        // The id is computed before the button is added, so Write, Read and Verify get 300, 301
        // and 302.
        for (const char* label : {"Write", "Read", "Verify"})
            action->AddButton(300 + static_cast<int>(action->buttons.size()), label);
        frame->Show();
        // Simulated clicks go to screen positions, so no test may start before the frame and the
        // editor are really on the screen.
        ASSERT_TRUE(
            PumpUntil([this] { return frame->IsShownOnScreen() && memory->hexEdit->IsShownOnScreen(); }));
        Pump(50);
    }
    void TearDown() override { DestroyTopLevelWindows(); }

    // Takes a point in the window's client coordinates. The event loop runs between move and click
    // so that the toolkit has seen the pointer arrive before the button goes down, and again
    // afterwards so that the click is handled.
    void ClickOn(wxWindow* window, const wxPoint& at) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(window->ClientToScreen(at));
        Pump(20);
        mouse.MouseClick();
        Pump(40);
    }
    // The address digits and the two characters after them come before the first byte, and 2
    // pixels more land inside its first digit. One and a half character heights down is the middle
    // of the second row, below the header.
    void ClickIntoTheEditor() {
        HexEdit* editor = memory->hexEdit;
        // The first byte of data line 1.
        ClickOn(editor, wxPoint((editor->AddressDigits() + 2) * editor->CharWidth() + 2,
                                editor->CharHeight() + editor->CharHeight() / 2));
    }
    // The focus may sit in an inner window of a composite control, such as the editor a property
    // grid opens, so descendants count too. Without any focus in this program FindFocus gives null
    // and the answer is false.
    static bool Holds(wxWindow* window) {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && (focus == window || window->IsDescendant(focus));
    }
    // The last child of the client window is taken as the topmost one, and its client data is
    // compared with the tool window.
    bool OnTop(ToolChildFrame* window) const {
        return frame->GetClientWindow()->GetChildren().GetLast()->GetData() == window;
    }
    // The key goes to whatever has the focus, and nothing is pumped here: callers must wait for
    // the effect with PumpUntil.
    void Press(int key, int modifiers) {
        wxUIActionSimulator keyboard;
        keyboard.Char(key, modifiers);
    }

    // The frame is the parent of the tool windows and destroys them with itself, so these pointers
    // are only borrowed and are stale after TearDown.
    ToolParentFrame* frame = nullptr;
    LogWindow* log = nullptr;
    MemoryWindow* memory = nullptr;
    SettingsWindow* settings = nullptr;
    ActionWindow* action = nullptr;
};
}  // namespace

TEST_F(ToolFocus, AClickGivesTheKeyboardToTheControlClickedAndActivatesItsWindow) {
    ClickOn(log->text, wxPoint(20, 10));
    // The Log must really have the keyboard first, or the next click would not show that it gives
    // it up.
    ASSERT_TRUE(PumpUntil([&] { return Holds(log->text); }));
    EXPECT_TRUE(log->IsActive());

    ClickIntoTheEditor();
    EXPECT_TRUE(PumpUntil([&] { return Holds(memory->hexEdit); }, 2000)) << "the Log kept the keyboard";
    EXPECT_TRUE(memory->IsActive());

    // Read, the middle button, so the focus cannot merely have fallen on the first one.
    wxButton* read = action->buttons[1];
    ClickOn(read, wxPoint(read->GetSize().x / 2, read->GetSize().y / 2));
    EXPECT_TRUE(PumpUntil([&] { return Holds(read); }, 2000));
    EXPECT_TRUE(action->IsActive());

    // Opening the voltage for editing, then a click into the editor: what is
    // typed next edits the memory, not the voltage.
    wxPropertyGrid* grid = settings->grid;
    // The property's rectangle only supplies the height of its row; the horizontal position is
    // chosen separately.
    wxPGProperty* voltage = grid->GetProperty("SupplyVoltage");
    const wxRect row = grid->GetPropertyRect(voltage, voltage);
    // Three quarters of the width lies in the value column, right of the centred splitter.
    ClickOn(grid, wxPoint(grid->GetClientSize().x * 3 / 4, row.y + row.height / 2));
    // The grid has an editor control only while a value is being edited, so the pointer is tested
    // before it is used.
    ASSERT_TRUE(PumpUntil([&] { return grid->GetEditorControl() && Holds(grid->GetEditorControl()); }, 2000));
    EXPECT_TRUE(settings->IsActive());
    ClickIntoTheEditor();
    ASSERT_TRUE(PumpUntil([&] { return Holds(memory->hexEdit); }, 2000)) << "the grid kept the keyboard";
    wxUIActionSimulator keyboard;
    keyboard.Text("9");
    // The buffer starts zero-filled and the click put the cursor on the high digit of byte 0, so
    // typing 9 turns 0x00 into 0x90.
    ASSERT_TRUE(PumpUntil([&] { return memory->hexEdit->buffer[0] == 0x90; }, 2000));
    // A keystroke that had gone to the grid's open editor would show up here as a changed voltage.
    EXPECT_EQ(grid->GetPropertyValueAsString("SupplyVoltage"), "3.3");
}

TEST_F(ToolFocus, CtrlTabAndCtrlF6SwitchToTheNextShownWindowAndFocusItsContent) {
    // With Settings hidden the cycle is Log, Data, Action.
    settings->Hide();
    ClickIntoTheEditor();
    ASSERT_TRUE(PumpUntil([&] { return Holds(memory->hexEdit); }));
    // Tab stays in the editor: it switches the editor's areas.
    Press(WXK_TAB, 0);
    // The editor leaves its hex area, which gives it a state the window switches below must not
    // disturb.
    ASSERT_TRUE(PumpUntil([&] { return !memory->hexEdit->HexColumn(); }));
    EXPECT_TRUE(Holds(memory->hexEdit));

    // Each step starts from the window the previous one reached, so the order of the rows matters:
    // Data, Action, Log, Action, Data, Action, Data.
    const struct {
        const char* keys;
        int key, modifiers;
        ToolChildFrame* window;
        wxWindow* control;
    } steps[] = {
        {"Ctrl+Tab: the next one in creation order, past the hidden Settings", WXK_TAB, wxMOD_CONTROL, action,
         action->buttons[0]},
        {"Ctrl+Tab: round to the first", WXK_TAB, wxMOD_CONTROL, log, log->text},
        {"Ctrl+Shift+Tab: back round to the last", WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, action,
         action->buttons[0]},
        {"Ctrl+Shift+Tab", WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, memory, memory->hexEdit},
        {"Ctrl+F6", WXK_F6, wxMOD_CONTROL, action, action->buttons[0]},
        {"Ctrl+Shift+F6", WXK_F6, wxMOD_CONTROL | wxMOD_SHIFT, memory, memory->hexEdit},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        Press(step.key, step.modifiers);
        // Stops at the first failure, since the later steps would start from the wrong window.
        ASSERT_TRUE(PumpUntil([&] { return Holds(step.control); }, 2000));
        EXPECT_TRUE(step.window->IsActive());
        // The stacking order may change after the focus does, so it is polled for.
        EXPECT_TRUE(PumpUntil([&] { return OnTop(step.window); }, 2000));
    }
    EXPECT_FALSE(memory->hexEdit->HexColumn()) << "the editor's own state stays as it was";

    // A window comes back to the control that had the keyboard in it.
    wxButton* verify = action->buttons[2];
    // The steps above focused Write in this window; Verify is clicked so that returning to the
    // first button can be told from returning to the last one used.
    ClickOn(verify, wxPoint(verify->GetSize().x / 2, verify->GetSize().y / 2));
    ASSERT_TRUE(PumpUntil([&] { return Holds(verify); }));
    // Action is last in the cycle, so this wraps round to the Log and the reverse key leads back.
    Press(WXK_TAB, wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return Holds(log->text); }));
    Press(WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_TRUE(PumpUntil([&] { return Holds(verify); }));

    // A window out of reach (the main window became smaller) is brought back.
    log->SetSize(3000, 2000, 300, 200);
    // SetSize leaves the Log at the far place it was given, so it is the switch that has to pull
    // it back.
    Press(WXK_TAB, wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return Holds(log->text); }));
    EXPECT_TRUE(IsToolCaptionReachable(log->GetRect(), frame->GetToolAreaSize()));
}

TEST_F(ToolFocus, TheWindowThatGetsTheFocusBecomesActiveAndComesToTheTop) {
    // The Log under the memory window, and the keyboard going into the Log
    // the way the Tab key moves it.
    log->SetSize(400, 100, 300, 200);
    // The click lands near the memory window's top left corner, left of and above the Log at 400,
    // 100, so it hits the editor whichever window is on top.
    ClickIntoTheEditor();
    ASSERT_TRUE(PumpUntil([&] { return memory->IsActive() && OnTop(memory); }));
    // No mouse is involved: activation and raising have to follow from the focus change alone.
    log->text->SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return log->IsActive() && OnTop(log); }, 2000));
    EXPECT_TRUE(Holds(log->text));
}

TEST_F(ToolFocus, EachToolWindowCarriesItsTitleForAccessibilityTools) {
    // These two complete the fixture's four windows, so that all six kinds are compared.
    auto* hint = new DeviceHelpWindow(frame, "Device Hint", wxPoint(700, 400), wxSize(200, 100), nullptr);
    auto* aliases = new BitAliasWindow(frame, "Bit Alias", wxPoint(700, 500), wxSize(200, 100), nullptr);
    for (ToolChildFrame* window : std::vector<ToolChildFrame*>{log, memory, settings, action, hint, aliases})
        EXPECT_EQ(GetAccessibleName(window), window->GetTitle());
    // A fixed text as well, since the loop would also pass if name and title were both empty.
    EXPECT_EQ(GetAccessibleName(memory), "Data");
    // The name has to follow a later change of title, not just the one given at construction.
    memory->SetTitle("EEPROM");
    EXPECT_EQ(GetAccessibleName(memory), "EEPROM");
}
