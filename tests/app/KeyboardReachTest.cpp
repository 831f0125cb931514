// The keyboard reaches everything without a click first: the menus' function
// keys from every tool window, the Action buttons one after another with Tab
// and the arrows, and the new chip's editor at start-up and after a change.
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "DeviceHelpWindow.h"
#include "LogWindow.h"
#include "SettingsWindow.h"
#include "ShellInput.h"

namespace {
// One box holding a 24LC02, so the reads and verifications below have a chip and can run to the
// line they log.
const char* const kEepromBench = "[box 00A1B2]\nchip = 24LC02\nimage = eeprom.bin\n";
}  // namespace

TEST_F(ShellInput, TheActionKeysWorkFromEveryToolWindow) {
    UseBench(kEepromBench);
    Start();
    Device* eeprom = frame->currentDevice;
    const struct {
        const char* window;
        // The control that takes the click. The focus is checked on its parent, so it may also
        // land on another control of that window, as it does when the Action window's panel is
        // clicked.
        wxWindow* clicked;
    } windows[] = {
        {"Log", eeprom->logWindow->text},
        {"Device Hint", eeprom->helpWindow->text},
        {"Settings", eeprom->settingsWindow->grid},
        {"Data", Editor()},
        // The gap above the buttons: the window gives the keys to its first one.
        {"Action", eeprom->actionWindow->panel},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        ClickOn(w.clicked, wxPoint(2, 2));
        ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(w.clicked->GetParent()); }));
        for (const auto& [key, logged] :
             {std::make_pair(int(WXK_F7), "Verification"), std::make_pair(int(WXK_F6), "Read done.")}) {
            // All rounds share one log, so the lines are counted just before each key and one more
            // is awaited. A line left by an earlier round can't pass for the new one.
            const int before = Count(LogText(), logged);
            Press(key);
            WaitForLog(logged, before + 1);
        }
        // In the Action round the focused button is disabled while the action runs, so this also
        // checks that the keyboard is back in that window afterwards.
        EXPECT_TRUE(HoldsFocus(w.clicked->GetParent())) << "the action took the keyboard away";
    }
}

TEST_F(ShellInput, TabAndTheArrowsMoveThroughTheActionButtons) {
    UseBench(kEepromBench);
    Start();
    FocusAsAWindowManagerDoes(frame);
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Editor()); }));
    // From Data, the last window in the order of the Window menu, Ctrl+Tab wraps round to the
    // first, Action.
    Press(WXK_TAB, wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Button("Write")); }));
    // The rows form one chain, each starting where the row before ended: Write, Read, Verify,
    // Write, Verify, Read, Read, Write, Verify. The Down row would pass even before its key
    // arrived. The Left after it proves that Down moved nothing: from Verify it would end on Read,
    // and from Write on Verify, but it must reach Write.
    const struct {
        const char* keys;
        int key, modifiers;
        const char* focused;
    } moves[] = {
        {"Tab", WXK_TAB, 0, "Read"},          {"Right", WXK_RIGHT, 0, "Verify"},
        {"Tab round", WXK_TAB, 0, "Write"},   {"Shift+Tab round", WXK_TAB, wxMOD_SHIFT, "Verify"},
        {"Left", WXK_LEFT, 0, "Read"},        {"Down, no row below", WXK_DOWN, 0, "Read"},
        {"Left again", WXK_LEFT, 0, "Write"}, {"Left round", WXK_LEFT, 0, "Verify"},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.keys);
        Press(move.key, move.modifiers);
        ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Button(move.focused)); }))
            << "the keyboard is on "
            << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "nothing");
    }
    // The chain ended on Verify, so one Left reaches Read. Nothing has been read yet, so the first
    // "Read done." can only come from the Space.
    Press(WXK_LEFT);
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Button("Read")); }));
    Press(WXK_SPACE);
    WaitForLog("Read done.", 1);
}

TEST_F(ShellInput, AtStartUpAndAfterAChipChangeTheKeysGoToTheNewChipsEditor) {
    UseBench("[box 00A1B2]\nchip = 24LC02\n[box 00A1B3]\nchip = 93LC46B\n");
    Start();
    FocusAsAWindowManagerDoes(frame);
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Editor()); })) << "nothing has the keyboard at start-up";
    // The first digit fills the high half of byte 0 and the second the low half: A0, then A5. The
    // edit also leaves an unsaved change, without which the question expected next would not come.
    Type("a5");
    ASSERT_TRUE(PumpUntil([&] { return Editor()->buffer[0] == 0xA5; }));

    // File > Device > 93LC46B; the typed byte is thrown away.
    wxTEST_DIALOG(frame->ProcessCommand(101),
                  wxExpectModal<wxMessageDialog>(wxID_NO).Describe("the changes"));
    ASSERT_EQ(frame->currentDevice->Model().GetName(), "93LC46B");
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Editor()); }))
        << "nothing has the keyboard after the change";
    // As before, this shows where the keys go and also makes the change that the next chip change
    // has to ask about.
    Type("3c");
    ASSERT_TRUE(PumpUntil([&] { return Editor()->buffer[0] == 0x3C; }));

    // A chip without memory: its first action.
    wxTEST_DIALOG(frame->ProcessCommand(103),
                  wxExpectModal<wxMessageDialog>(wxID_NO).Describe("the changes"));
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Button("Read")); }));
}
