// The current device's tool windows in the main frame: default tiling, the
// Window menu, the close box, the layout remembered per device, and the
// places following the client area until the user acts.
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "ActionWindow.h"
#include "BitAliasWindow.h"
#include "Device.h"
#include "DeviceHelpWindow.h"
#include "HexEdit.h"
#include "LogWindow.h"
#include "MemoryWindow.h"
#include "RealInput.h"
#include "SettingsWindow.h"
#include "ShellFixture.h"

namespace {
// The id is the command id as well: the tests below pass the same numbers to ProcessCommand and
// WindowItem. The label keeps its ampersand, since GetItemLabel returns the text with its
// mnemonic.
struct WindowItemRow {
    int id;
    const char* label;
};

// The rows stand in menu order, as they are compared by position and not looked up by id.
struct DeviceWindows {
    const char* device;
    std::vector<WindowItemRow> items;
};

const char* const kNoBox = "";

// The tiles of a 1000 x 600 client area, every window shown.
void ExpectThousandBySixHundredTiles(Device* device) {
    // The numbers follow from thirds and quarters of the area with gaps of 8. A third of 1000 is
    // 333, so the middle column starts at 333 + 4 = 337 and is 333 - 8 = 325 wide; a quarter of
    // 600 is 150, which leaves a height of 150 - 8 = 142.
    EXPECT_EQ(device->actionWindow->GetRect(), wxRect(337, 4, 325, 142));
    EXPECT_EQ(device->helpWindow->GetRect(), wxRect(670, 4, 321, 300));
    EXPECT_EQ(device->logWindow->GetRect(), wxRect(4, 454, 988, 138));
    // The check has to end the function when it fails, because the next line indexes the vector.
    // It leaves only this helper, and the calling test goes on.
    ASSERT_EQ(device->memoryWindows.size(), 1u);
    EXPECT_EQ(device->memoryWindows[0]->GetRect(), wxRect(4, 4, 325, 442));
    // Not every device has the next two windows, so their pointers may be null and their places
    // then go unchecked.
    if (device->settingsWindow) {
        EXPECT_EQ(device->settingsWindow->GetRect(), wxRect(337, 154, 325, 142));
    }
    if (device->bitAliasWindow) {
        EXPECT_EQ(device->bitAliasWindow->GetRect(), wxRect(337, 304, 325, 142));
    }
    // Each window's menu item has to agree with its visibility, so both are checked for every
    // window that the frame lists.
    for (ToolChildFrame* window : device->frame->GetToolWindows()) {
        EXPECT_TRUE(window->IsShown()) << window->GetTitle();
        EXPECT_TRUE(window->GetMenuItem()->IsChecked()) << window->GetTitle();
    }
}
}  // namespace

// Brings the client area to an exact size, so that the tests can compare places as plain numbers
// whatever size the window system gave the frame at first.
class ShellLayout : public Shell {
  protected:
    void SetClientArea(const wxSize& size) {
        // The new size arrives through events. Both sizes are awaited because a place read between
        // the two steps of the handler would still belong to the old area.
        frame->SetClientSize(size);
        // The frame's size handler sizes the client window, then places the tool windows.
        ASSERT_TRUE(PumpUntil(
            [&] { return frame->GetToolAreaSize() == size && frame->GetClientWindow()->GetSize() == size; },
            20000))
            << "the frame kept its size";
    }
};

TEST_F(ShellLayout, DefaultTilingOfAThousandBySixHundredClientArea) {
    UseBench(kNoBox);
    Start();
    SetClientArea(wxSize(1000, 600));
    for (int index : {0, 2}) {
        // The device is deselected before its group is deleted, so that whatever leaving it stores
        // goes too. The selection that follows then finds no stored layout and has to tile.
        frame->DeselectDevice();
        config->DeleteGroup("/" + frame->devices[static_cast<std::size_t>(index)]->Model().GetName());
        frame->SelectDevice(index);
        SCOPED_TRACE(frame->currentDevice->Model().GetName());
        ExpectThousandBySixHundredTiles(frame->currentDevice);
    }
    // The helper skips a missing bit alias window without a word; this line proves that its tile
    // was really compared for one of the two devices.
    EXPECT_NE(DeviceNamed("M25P80")->bitAliasWindow, nullptr);
}

TEST_F(ShellLayout, ResetLayoutShowsAndTilesEveryWindowAsAFirstStartDoes) {
    UseBench(kNoBox);
    // The log is stored hidden and away from its tile, the memory window with only a left edge and
    // a width, and the bit alias window hidden. A reset thus has to override full, partial and
    // visibility entries alike.
    WriteConfig(
        "[Main]\nDevice=M25P80\n"
        "[M25P80]\nLogPositionX=600\nLogPositionY=20\nLogWidth=300\nLogHeight=100\nLogVisible=0\n"
        "Mem0PositionX=500\nMem0Width=90\nBitAliasVisible=0\n");
    Start();
    SetClientArea(wxSize(1000, 600));
    frame->ProcessCommand(22);  // Window > Reset Layout
    ExpectThousandBySixHundredTiles(frame->currentDevice);
    CloseFrame();
    FinishClose();
    // The reset must also replace what is stored: the top edge goes from 20 to the tile's 454, and
    // the visibility from 0 to 1.
    EXPECT_EQ(ConfigValue("/M25P80/LogPositionY"), "454");
    EXPECT_EQ(ConfigValue("/M25P80/LogVisible"), "1");
}

// The window system may resize a new frame several times before it settles;
// the places are taken again at every size until the user first acts.
TEST_F(ShellLayout, UntilTheUserActsThePlacesFollowTheClientArea) {
    UseBench(kNoBox);
    // Only the log has a stored place. The action and memory windows have none and show how tiling
    // follows the size, next to a window that follows its stored numbers.
    WriteConfig("[24LC02]\nLogPositionX=600\nLogPositionY=500\nLogWidth=300\nLogHeight=100\n");
    Start();
    Device* eeprom = frame->currentDevice;
    SetClientArea(wxSize(400, 300));
    // The stored 600, 500 lies outside a 400 x 300 area, so the window is moved to 356, 285, which
    // keeps 44 pixels of width and 15 of height within the area.
    EXPECT_EQ(eeprom->logWindow->GetPosition(), wxPoint(400 - 44, 300 - 15)) << "pulled into reach";
    // The same rule as for the large area: 400 / 3 = 133 gives 133 + 4 = 137 and 133 - 8 = 125,
    // and 300 / 4 = 75 gives 75 - 8 = 67.
    EXPECT_EQ(eeprom->actionWindow->GetRect(), wxRect(137, 4, 125, 67)) << "tiled for 400 x 300";

    SetClientArea(wxSize(1000, 600));
    // Pulling the window in must not overwrite the stored numbers, or the larger area would leave
    // it at 356, 285.
    EXPECT_EQ(eeprom->logWindow->GetRect(), wxRect(600, 500, 300, 100)) << "the stored place again";
    EXPECT_EQ(eeprom->actionWindow->GetRect(), wxRect(337, 4, 325, 142));
    EXPECT_EQ(eeprom->memoryWindows[0]->GetRect(), wxRect(4, 4, 325, 442));

    // The user's first click: from now on the places are the user's.
    ClickInTheMiddle(eeprom->memoryWindows[0]->hexEdit);
    SetClientArea(wxSize(700, 500));
    // Tiling for a width of 700 would have put the left edge at 233 + 4 = 237; the place from
    // before the click stays.
    EXPECT_EQ(eeprom->actionWindow->GetRect(), wxRect(337, 4, 325, 142));
    // The top edge at 500 now lies on the lower border of the area, and still the window is not
    // pulled up to 485.
    EXPECT_EQ(eeprom->logWindow->GetRect(), wxRect(600, 500, 300, 100));
    CloseFrame();
    FinishClose();
    EXPECT_EQ(ConfigValue("/24LC02/LogPositionX"), "600");
    EXPECT_EQ(ConfigValue("/24LC02/ActionPositionX"), "337");
}

// Places taken before the tool area is on screen belong to no settled size, so a close this early
// must leave them out of the file. Visibility does not depend on a size and is stored all the
// same.
TEST_F(Shell, AFirstStartClosedBeforeItsWindowsWereOnScreenStoresNoPlace) {
    UseBench(kNoBox);
    // ShowFrame and not Start, which would wait until the tool windows are there and so miss the
    // state under test.
    ShowFrame();
    EXPECT_FALSE(frame->IsToolAreaOnScreen());
    CloseFrame();
    // Asked again because closing must not mark the area as on screen, which would let the places
    // be stored after all.
    EXPECT_FALSE(frame->IsToolAreaOnScreen());
    FinishClose();
    EXPECT_EQ(ConfigValue("/24LC02/ActionVisible"), "1");
    for (const char* key : {"/24LC02/ActionPositionX", "/24LC02/LogHeight", "/24LC02/Mem0Width"})
        EXPECT_EQ(ConfigValue(key), "<missing>") << key;
}

// Walks through the four devices by their commands, 100 to 103, and compares the whole menu each
// time, so an item left over from the device before would show up as a wrong count or position.
TEST_F(Shell, WindowMenuListsEachDevicesWindowsInOrder) {
    UseBench(kNoBox);
    Start();
    const DeviceWindows cases[] = {
        {"24LC02", {{16, "&Action"}, {18, "Dev&ice Hint"}, {19, "&Log"}, {20, "Se&ttings"}, {400, "Data"}}},
        {"93LC46B", {{16, "&Action"}, {18, "Dev&ice Hint"}, {19, "&Log"}, {20, "Se&ttings"}, {400, "Data"}}},
        {"M25P80",
         {{16, "&Action"},
          {17, "&Bit Alias"},
          {18, "Dev&ice Hint"},
          {19, "&Log"},
          {20, "Se&ttings"},
          {400, "Data"}}},
        {"DS18B20", {{16, "&Action"}, {18, "Dev&ice Hint"}, {19, "&Log"}}},
    };
    for (std::size_t d = 0; d < 4; ++d) {
        SCOPED_TRACE(cases[d].device);
        frame->ProcessCommand(100 + static_cast<int>(d));
        ASSERT_EQ(frame->currentDevice->Model().GetName(), cases[d].device);
        const std::vector<WindowItemRow>& items = cases[d].items;
        // Four fixed entries, the separator among them, come before the device's own: six windows
        // make ten entries, three make seven. A wrong count ends the test here, before the
        // positions below are looked up.
        ASSERT_EQ(frame->windowMenu->GetMenuItemCount(), 4 + items.size());
        EXPECT_EQ(frame->windowMenu->FindItemByPosition(0)->GetItemLabel(), "&Show All");
        EXPECT_EQ(frame->windowMenu->FindItemByPosition(1)->GetItemLabel(), "&Hide All");
        EXPECT_EQ(frame->windowMenu->FindItemByPosition(2)->GetItemLabel(), "&Reset Layout");
        EXPECT_TRUE(frame->windowMenu->FindItemByPosition(3)->IsSeparator());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const wxMenuItem* item = frame->windowMenu->FindItemByPosition(4 + i);
            EXPECT_EQ(item->GetId(), items[i].id);
            EXPECT_EQ(item->GetItemLabel(), items[i].label);
            EXPECT_TRUE(item->IsCheck());
            EXPECT_TRUE(item->IsChecked());
        }
        // The count ties the menu to the windows: there is one item for each tool window and none
        // without one.
        EXPECT_EQ(frame->GetToolWindows().size(), items.size());
    }
    // The DS18B20 has no memory: no window, no item, no Mem keys.
    Device* thermometer = frame->currentDevice;
    EXPECT_TRUE(thermometer->memoryWindows.empty());
    // Command 14 hides every window and 13 shows every window; both have to work for a device
    // without memory, settings or bit alias windows too.
    frame->ProcessCommand(14);
    for (ToolChildFrame* window : frame->GetToolWindows()) EXPECT_FALSE(window->IsShown());
    frame->ProcessCommand(13);
    for (ToolChildFrame* window : frame->GetToolWindows()) EXPECT_TRUE(window->IsShown());
    CloseFrame();
    FinishClose();
    // Searching backwards from position 0 can match only at the start, so the result is 0 just for
    // keys that begin with Mem.
    for (const auto& [key, value] : ConfigGroup("/DS18B20")) EXPECT_NE(key.rfind("Mem", 0), 0u) << key;
    EXPECT_EQ(ConfigValue("/DS18B20/BitAliasVisible"), "<missing>");
}

TEST_F(Shell, TheCloseBoxHidesAndTheStateSurvivesASwitchAndARestart) {
    UseBench(kNoBox);
    Start();
    Device* eeprom = frame->currentDevice;
    // Close sends the window a close event. The window has to survive it as a hidden one, since
    // the next line still uses it and the menu can show it again.
    eeprom->logWindow->Close();
    EXPECT_FALSE(eeprom->logWindow->IsShown());
    EXPECT_FALSE(WindowItem(19)->IsChecked());
    ChooseWindowItem(400);  // the memory window by its menu item
    EXPECT_FALSE(eeprom->memoryWindows[0]->IsShown());
    EXPECT_FALSE(WindowItem(400)->IsChecked());

    // Switches to the M25P80, whose log must not take over the hidden state, and then back to the
    // first device.
    frame->ProcessCommand(102);
    EXPECT_TRUE(frame->currentDevice->logWindow->IsShown()) << "the other device keeps its own layout";
    frame->ProcessCommand(100);
    EXPECT_FALSE(eeprom->logWindow->IsShown());
    EXPECT_FALSE(WindowItem(19)->IsChecked());
    EXPECT_FALSE(eeprom->memoryWindows[0]->IsShown());

    Restart();
    // Taken from the frame again: the earlier pointer belongs to the frame that the restart
    // closed.
    Device* again = frame->currentDevice;
    EXPECT_FALSE(again->logWindow->IsShown());
    EXPECT_FALSE(WindowItem(19)->IsChecked());
    EXPECT_FALSE(again->memoryWindows[0]->IsShown());
    EXPECT_FALSE(WindowItem(400)->IsChecked());
    EXPECT_TRUE(again->actionWindow->IsShown());

    // One window is shown by its own item first, so that Show All still has the hidden memory
    // window to bring back.
    ChooseWindowItem(19);
    EXPECT_TRUE(again->logWindow->IsShown());
    EXPECT_TRUE(WindowItem(19)->IsChecked());
    frame->ProcessCommand(13);
    EXPECT_TRUE(again->memoryWindows[0]->IsShown());
    EXPECT_TRUE(WindowItem(400)->IsChecked());
    frame->ProcessCommand(14);
    for (int id : {16, 18, 19, 20, 400}) EXPECT_FALSE(WindowItem(id)->IsChecked()) << id;

    // A window the device does not have: nothing happens.
    frame->ProcessCommand(17);
    // The command must not create the window or its menu item either.
    EXPECT_EQ(WindowItem(17), nullptr);
    EXPECT_EQ(again->bitAliasWindow, nullptr);
}

TEST_F(Shell, MovedAndResizedWindowsComeBackExactly) {
    UseBench(kNoBox);
    Start();
    Device* eeprom = frame->currentDevice;
    const wxRect logPlace(-40, -15, 333, 87);  // partly outside, caption within reach: kept as it is
    // The right edge, 600 + 700 = 1300, lies beyond both frames used here. The top left corner
    // stays within reach even of the 700 x 500 one, so nothing is pulled in.
    const wxRect memoryPlace(600, 300, 700, 400);
    eeprom->logWindow->SetSize(logPlace);
    eeprom->memoryWindows[0]->SetSize(memoryPlace);
    // This window was never moved. Its tile is stored as well and must come back unchanged, not be
    // worked out anew for the smaller frame.
    const wxRect actionPlace = eeprom->actionWindow->GetRect();
    CloseFrame();
    FinishClose();
    EXPECT_EQ(ConfigValue("/24LC02/LogPositionX"), "-40");
    EXPECT_EQ(ConfigValue("/24LC02/LogPositionY"), "-15");
    EXPECT_EQ(ConfigValue("/24LC02/Mem0Width"), "700");

    Start(wxSize(700, 500));  // a different main window: the stored numbers still apply
    Device* again = frame->currentDevice;
    EXPECT_EQ(again->logWindow->GetRect(), logPlace);
    EXPECT_EQ(again->memoryWindows[0]->GetRect(), memoryPlace);
    EXPECT_EQ(again->actionWindow->GetRect(), actionPlace);
}

// Only 0 and 1 count as stored booleans. The values 2, yes and -1 leave their windows at the
// default, which is shown, while the valid 0 for the settings window is obeyed.
TEST_F(Shell, BooleansThatAreNeitherZeroNorOneFallBackToTheirDefaultsSilently) {
    UseBench(kNoBox);
    WriteConfig(
        "[Main]\nMaximized=2\n"
        "[24LC02]\nLogVisible=2\nActionVisible=yes\nHelpVisible=-1\nSettingsVisible=0\nMem0Visible=1\n");
    // Has to exist before the start, as the configuration is read during it.
    LogCapture messages;
    Start();
    Device* eeprom = frame->currentDevice;
    EXPECT_TRUE(eeprom->logWindow->IsShown());
    EXPECT_TRUE(eeprom->actionWindow->IsShown());
    EXPECT_TRUE(eeprom->helpWindow->IsShown());
    EXPECT_FALSE(eeprom->settingsWindow->IsShown());
    EXPECT_TRUE(eeprom->memoryWindows[0]->IsShown());
    for (int id : {16, 18, 19, 400}) EXPECT_TRUE(WindowItem(id)->IsChecked()) << id;
    EXPECT_FALSE(WindowItem(20)->IsChecked());
    EXPECT_EQ(messages.all, std::vector<std::string>{})
        << "a hand-edited file is no reason for a message box";
}

TEST_F(Shell, TheDeviceHintOpensAtItsFirstLine) {
    UseBench(kNoBox);
    for (const char* chip : {"M25P80", "93LC46B"}) {
        SCOPED_TRACE(chip);
        WriteConfig(std::string("[Main]\nDevice=") + chip + "\n");
        Start(wxSize(800, 500));
        wxTextCtrl* text = frame->currentDevice->helpWindow->text;
        // Laid out on screen, and longer than the window shows.
        ASSERT_TRUE(PumpUntil([&] {
            // The text must overflow the window by more than 10 units; in a window that shows
            // everything, a scroll position of 0 would prove nothing.
            return text->IsShownOnScreen() &&
                   text->GetScrollRange(wxVERTICAL) > text->GetScrollThumb(wxVERTICAL) + 10;
        }));
        // This start value would pass the comparison with the line length below, so the result of
        // the hit test is checked as well.
        long position = -1;
        // Asks which character is drawn near the top left corner. If the text had been scrolled,
        // the position would lie past the end of the first line.
        const wxTextCtrlHitTestResult hit = text->HitTest(wxPoint(3, 3), &position);
        EXPECT_NE(hit, wxTE_HT_UNKNOWN);
        EXPECT_LT(position, text->GetLineLength(0) + 1)
            << "the window opened at line " << text->GetValue().Left(position).Freq('\n');
        EXPECT_EQ(text->GetScrollPos(wxVERTICAL), 0);
        // The frame has to be gone and its file written before the next round writes its own
        // configuration, or the two would mix.
        CloseFrame();
        FinishClose();
    }
}
