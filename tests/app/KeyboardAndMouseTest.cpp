// The running programmer used with real keys and clicks: the control clicked
// gets the keyboard, the menus' keys work from the hex editor, the editor
// never paints over a window lying on it, and no tool window can be lost.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "ActionProgress.h"
#include "ActionWindow.h"
#include "BitAliasWindow.h"
#include "Device.h"
#include "HexEdit.h"
#include "LogWindow.h"
#include "MemoryWindow.h"
#include "RealInput.h"
#include "SettingsWindow.h"
#include "ShellFixture.h"
#include "ShellInput.h"
#include "ToolPlacement.h"

namespace {
const char* const kEepromBench = "[box 00A1B2]\nchip = 24LC02\nimage = eeprom.bin\n";

// Answers a modal dialog of the given kind and notes that it came.
template <class Dialog>
class ExpectShown : public wxExpectModalBase<Dialog, ExpectShown<Dialog>> {
  public:
    ExpectShown(bool* shownFlag, int answer) : shown(shownFlag), result(answer) {}

  protected:
    int OnInvoked(Dialog*) const override {
        *shown = true;
        return result;
    }

  private:
    bool* shown;
    int result;
};

// The largest difference of one colour channel between two pictures of the
// same size; the antialiased rounded corners of the buttons change by a step
// or two with what lies under the window.
int LargestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// What the screen shows of an area once its painting has settled: two
// pictures taken one after the other agree.
std::vector<unsigned char> SettledPixels(const wxRect& area) {
    std::vector<unsigned char> last = ScreenPixels(area), now;
    PumpUntil(
        [&] {
            now = ScreenPixels(area);
            const bool same = now == last;
            last = now;
            return same;
        },
        20000);
    return now;
}

// Waits until the area shows what it showed before; the largest difference
// of a channel that is left.
int DifferenceLeft(const wxRect& area, const std::vector<unsigned char>& before) {
    int difference = 256;
    PumpUntil(
        [&] {
            difference = LargestDifference(ScreenPixels(area), before);
            return difference <= 4;
        },
        20000);
    return difference;
}
}  // namespace

TEST_F(ShellInput, TypingAfterAClickOnAByteEditsTheByteNotTheOpenSettingsCell) {
    UseBench(kEepromBench);
    Start();
    wxPropertyGrid* grid = frame->currentDevice->settingsWindow->grid;
    OpenCell(grid, "SupplyVoltage");
    ClickByteAndWaitForFocus(0x20);
    Type("9");
    ASSERT_TRUE(PumpUntil([&] { return Editor()->Cursor() == 2 * 0x20 + 1; }));
    EXPECT_EQ(Editor()->buffer[0x20], 0x90);
    EXPECT_EQ(grid->GetPropertyValueAsString("SupplyVoltage"), "3.3");
    if (auto* cell = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl())) {
        EXPECT_EQ(cell->GetValue(), "3.3");
    }
}

TEST_F(ShellInput, TypingAfterAClickOnByteSevenEditsByteSevenNotTheOpenAliasCell) {
    UseBench("");
    WriteConfig("[Main]\nDevice=M25P80\n");
    Start();
    Device* flash = frame->currentDevice;
    wxPropertyGrid* grid = flash->bitAliasWindow->grid;
    OpenCell(grid, "second byte");
    ClickByteAndWaitForFocus(7);
    Type("4");
    Press(WXK_RETURN);
    // The digit after the Return shows that the Return has arrived too.
    Type("5");
    ASSERT_TRUE(PumpUntil([&] { return Editor()->buffer[7] == 0x45; }));
    EXPECT_EQ(Editor()->buffer[1], 0x00);
    EXPECT_EQ(flash->Model().data[1], 0x00);
    EXPECT_EQ(grid->GetPropertyValueAsString("second byte"), "00");
}

TEST_F(ShellInput, KeysAfterAClickOnAnActionButtonAndThenOnAByteGoToTheEditor) {
    UseBench(kEepromBench);
    Start();
    ClickInTheMiddle(Button("Write"));
    WaitForLog("Write done.", 1);
    ClickByteAndWaitForFocus(3);
    // Space is no digit: it changes nothing; the 7 after it shows that both arrived.
    Type(" 7");
    ASSERT_TRUE(PumpUntil([&] { return Editor()->buffer[3] == 0x70; }));
    EXPECT_EQ(Count(LogText(), "Write done."), 1) << "the Write button took the Space";

    // The Write read the chip back to verify it.
    const int reads = Count(LogText(), "Read done.");
    ClickInTheMiddle(Button("Read"));
    WaitForLog("Read done.", reads + 1);
    ClickByteAndWaitForFocus(5);
    Type("A B");
    ASSERT_TRUE(PumpUntil([&] { return Editor()->buffer[5] == 0xAB; }));
    EXPECT_EQ(Count(LogText(), "Read done."), reads + 1) << "the Read button took the keys";
}

TEST_F(ShellInput, TheMenusKeysWorkWhileTheEditorHasTheKeyboard) {
    UseBench(kEepromBench);
    Start();
    int menusOpened = 0;
    bool menuOpen = false;
    frame->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        ++menusOpened;
        menuOpen = true;
        event.Skip();
    });
    frame->Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& event) {
        menuOpen = false;
        event.Skip();
    });
    ClickByteAndWaitForFocus(0);

    const struct {
        const char* keys;
        int key;
        const char* logged;
    } actions[] = {
        {"F6", WXK_F6, "Read done."}, {"F5", WXK_F5, "Write done."}, {"F7", WXK_F7, "Verification"}};
    for (const auto& action : actions) {
        SCOPED_TRACE(action.keys);
        const int before = Count(LogText(), action.logged);
        Press(action.key);
        WaitForLog(action.logged, before + 1);
        EXPECT_TRUE(HoldsFocus(Editor()));
    }

    Type("12");
    ASSERT_TRUE(PumpUntil([&] { return Editor()->buffer[0] == 0x12; }));
    Press('N', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return Editor()->buffer[0] == 0x00; })) << "Ctrl+N did not clear the image";

    const struct {
        const char* keys;
        int key, modifiers;
        bool fileDialog;
    } dialogs[] = {
        {"F1", WXK_F1, 0, false}, {"Ctrl+O", 'O', wxMOD_CONTROL, true}, {"Ctrl+S", 'S', wxMOD_CONTROL, true}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.keys);
        bool shown = false;
        if (d.fileDialog) {
            wxTEST_DIALOG(
                {
                    Press(d.key, d.modifiers);
                    PumpUntil([&] { return shown; });
                },
                ExpectShown<wxFileDialog>(&shown, wxID_CANCEL));
        } else {
            wxTEST_DIALOG(
                {
                    Press(d.key, d.modifiers);
                    PumpUntil([&] { return shown; });
                },
                ExpectShown<wxMessageDialog>(&shown, wxID_OK));
        }
        EXPECT_TRUE(shown);
    }

    for (const auto& [keys, key, modifiers] :
         {std::make_tuple("Alt+F", int('F'), int(wxMOD_ALT)), std::make_tuple("F10", int(WXK_F10), 0)}) {
        SCOPED_TRACE(keys);
        const int before = menusOpened;
        Press(key, modifiers);
        EXPECT_TRUE(PumpUntil([&] { return menusOpened > before; }, 3000)) << "no menu opened";
        Press(WXK_ESCAPE);
        PumpUntil([&] { return !menuOpen; }, 3000);
        Press(WXK_ESCAPE);  // out of the menu bar, when the menu closed into it
        Pump(100);
    }

    ClickByteAndWaitForFocus(1);
    // New cleared what was read from the chip: Alt+X asks first, and Discard ends the program.
    wxTEST_DIALOG(
        {
            Press('X', wxMOD_ALT);
            PumpUntil([] { return wxTopLevelWindows.empty(); });
        },
        wxExpectModal<wxMessageDialog>(wxID_NO).Describe("the unsaved changes"));
    ASSERT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); })) << "Alt+X did not end the program";
    FinishClose();
    EXPECT_EQ(ConfigValue("/Main/Device"), "24LC02");
}

TEST_F(ShellInput, TabStaysInTheEditorAndCtrlTabMovesToTheNextWindow) {
    UseBench(kEepromBench);
    Start();
    Device* eeprom = frame->currentDevice;
    ClickByteAndWaitForFocus(0);
    Press(WXK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return !Editor()->HexColumn(); }));
    Press(WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(PumpUntil([&] { return Editor()->HexColumn(); }));
    EXPECT_TRUE(HoldsFocus(Editor()));
    // The windows in Window-menu order: Action, Device Hint, Log, Settings, Data.
    Press(WXK_TAB, wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(eeprom->actionWindow); }));
    EXPECT_TRUE(eeprom->actionWindow->IsActive());
    Press(WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Editor()); }));
    Press(WXK_F6, wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(eeprom->settingsWindow); }));
    EXPECT_TRUE(eeprom->settingsWindow->IsActive());
}

TEST_F(ShellInput, TheEditorDoesNotPaintOverTheActionWindowLyingOnIt) {
    UseBench(kEepromBench);
    Start();
    Device* eeprom = frame->currentDevice;
    MemoryWindow* data = eeprom->memoryWindows[0];
    ActionWindow* action = eeprom->actionWindow;
    // Drag the Action window by its caption over the Data window.
    const wxPoint caption = action->GetScreenPosition() + wxPoint(60, 12);
    const wxPoint target = data->GetScreenPosition() + wxPoint(60, 12 + 120);
    DragOnScreen(caption, target);
    ASSERT_TRUE(data->GetRect().Intersects(action->GetRect()));
    // Read and Verify: the focused Write button shows a focus ring once keys are used.
    const wxRect buttons = Button("Read")->GetScreenRect().Union(Button("Verify")->GetScreenRect());
    ASSERT_TRUE(data->GetScreenRect().Contains(buttons)) << "the buttons do not lie over the editor";
    ASSERT_TRUE(PumpUntil([&] {
        return frame->GetClientWindow()->GetChildren().GetLast()->GetData() == action;
    })) << "the Action window was not raised";
    const std::vector<unsigned char> before = SettledPixels(buttons);
    ASSERT_FALSE(before.empty());

    // The buttons are disabled while the Read runs and enabled after it; on a
    // busy machine each change is painted on its own.
    const PaintCount afterRead(
        action, [this] { return !frame->actionProgress->IsRunning() && Count(LogText(), "Read done.") > 0; });
    Press(WXK_F6);
    WaitForLog("Read done.", 1);
    ASSERT_TRUE(PumpUntil([&] { return afterRead.Count() > 0; }, 20000))
        << "the enabled buttons were not painted";
    EXPECT_LE(DifferenceLeft(buttons, before), 4) << "a Read drew over the Action window";
    // A button lit under the pointer, and unlit, is painted on its own.
    wxUIActionSimulator mouse;
    mouse.MouseMove(Button("Read")->GetScreenRect().GetPosition() + wxPoint(20, 20));
    EXPECT_TRUE(PumpUntil([&] { return LargestDifference(ScreenPixels(buttons), before) > 4; }, 20000))
        << "the button under the pointer was not lit";
    // The wheel over the part of the Data window that shows.
    mouse.MouseMove(data->GetScreenPosition() + wxPoint(20, 60));
    EXPECT_LE(DifferenceLeft(buttons, before), 4) << "the editor showed through the unlit button";
    const PaintCount scrolled(Editor(), [this] { return Editor()->TopWord() > 0; });
    for (int notch = 0; notch < 3; ++notch) WheelDown();
    ASSERT_TRUE(PumpUntil([&] { return scrolled.Count() > 0; }, 20000))
        << "the wheel did not scroll the editor";
    EXPECT_LE(DifferenceLeft(buttons, before), 4) << "scrolling drew over the Action window";
}

TEST_F(ShellInput, ACaptionDraggedUnderTheMenuBarStaysWithinReach) {
    UseBench("");
    Start();
    ActionWindow* action = frame->currentDevice->actionWindow;
    const wxRect before = action->GetRect();
    const wxPoint caption = action->GetScreenPosition() + wxPoint(60, 12);
    // Up past the client area, over the menu bar.
    DragOnScreen(caption, caption + wxPoint(0, -before.y - 60));
    EXPECT_EQ(action->GetRect(), wxRect(before.x, -15, before.width, before.height));
    EXPECT_TRUE(IsToolCaptionReachable(action->GetRect(), frame->GetToolAreaSize()));
    CloseFrame();
    FinishClose();
    EXPECT_EQ(ConfigValue("/24LC02/ActionPositionY"), "-15");
}

TEST_F(ShellInput, StoredPlacesOutOfReachAndHugeSizesAreMendedAtStartUp) {
    UseBench("");
    WriteConfig(
        "[24LC02]\nLogPositionX=1500\nLogPositionY=2000\nActionPositionX=337\nActionPositionY=-36\n"
        "Mem0PositionX=4\nMem0PositionY=4\nMem0Width=33000\nMem0Height=33000\n");
    Start();
    Device* eeprom = frame->currentDevice;
    const wxSize area = frame->GetToolAreaSize();
    EXPECT_EQ(eeprom->logWindow->GetPosition(), wxPoint(area.x - 44, area.y - 15))
        << "pulled back just enough";
    EXPECT_EQ(eeprom->actionWindow->GetPosition(), wxPoint(337, -15));
    EXPECT_EQ(eeprom->memoryWindows[0]->GetRect(), wxRect(4, 4, 5000, 4000));

    // The main window is drawn: the caption of the huge Data window and the status line.
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    wxStatusBar* status = frame->GetStatusBar();
    wxRect device;
    ASSERT_TRUE(status->GetFieldRect(2, device));
    device.SetPosition(status->ClientToScreen(device.GetPosition()));
    EXPECT_TRUE(PumpUntil([&] { return ScreenColourCount(device) > 2; })) << "the status line is blank";
    const wxRect caption(eeprom->memoryWindows[0]->GetScreenPosition() + wxPoint(30, 6), wxSize(200, 16));
    EXPECT_TRUE(PumpUntil([&] { return ScreenColourCount(caption) > 2; })) << "the client area is blank";

    CloseFrame();
    FinishClose();
    EXPECT_EQ(ConfigValue("/24LC02/LogPositionX"), std::to_string(area.x - 44));
    EXPECT_EQ(ConfigValue("/24LC02/Mem0Width"), "5000");
    EXPECT_EQ(ConfigValue("/24LC02/Mem0Height"), "4000");
}
