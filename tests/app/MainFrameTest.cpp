// The main frame from start to close: menus, status line, the keys it writes,
// and the remembered device.
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "Device.h"
#include "LogWindow.h"
#include "MemoryWindow.h"
#include "RealInput.h"
#include "ShellFixture.h"

namespace {
// One expected menu entry. A separator is a row of its own and counts as a position.
struct ItemRow {
    // The same number that ProcessCommand takes: 1 is Exit, 101 the 93LC46B.
    int id;
    const char* label;  // with mnemonic and accelerator; empty for a separator
    const char* help;
    wxItemKind kind;
};

// Compares a menu with its table by position, so the order matters too. The count is checked first
// because a missing item would be a null pointer in the loop. That assertion leaves only this
// function and the calling test goes on to its next menu. The other checks don't stop, so one run
// lists every difference, with the menu's name and the position.
void ExpectItems(wxMenu* menu, const std::vector<ItemRow>& rows, const char* what) {
    ASSERT_EQ(menu->GetMenuItemCount(), rows.size()) << what;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const wxMenuItem* item = menu->FindItemByPosition(i);
        EXPECT_EQ(item->GetId(), rows[i].id) << what << " position " << i;
        EXPECT_EQ(item->GetItemLabel(), rows[i].label) << what << " position " << i;
        EXPECT_EQ(item->GetHelp(), rows[i].help) << what << " position " << i;
        EXPECT_EQ(item->GetKind(), rows[i].kind) << what << " position " << i;
    }
}
}  // namespace

TEST_F(Shell, MenusAreBuiltAsTabled) {
    UseBench("");
    Start();
    wxMenuBar* bar = frame->GetMenuBar();
    // Fatal, because the menus are fetched by index up to 4 below. Of the Window menu, index 3,
    // only the title is compared in this test.
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    const char* titles[] = {"&File", "&Edit", "&Action", "&Window", "&Help"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(bar->GetMenuLabel(i), titles[i]);

    ExpectItems(bar->GetMenu(0),
                {{2, "&New\tCtrl+N", "Create empty file", wxITEM_NORMAL},
                 {3, "&Open\tCtrl+O", "Open existing file", wxITEM_NORMAL},
                 {4, "Save &As...\tCtrl+S", "Save current file", wxITEM_NORMAL},
                 {5, "&Clear Log", "Clear log window", wxITEM_NORMAL},
                 {6, "Save &Log As...", "Save log into text file", wxITEM_NORMAL},
                 {7, "", "", wxITEM_SEPARATOR},
                 {8, "&Device", "Select device", wxITEM_NORMAL},
                 {9, "&Programmer", "Select programmer", wxITEM_NORMAL},
                 {12, "", "", wxITEM_SEPARATOR},
                 {1, "E&xit\tAlt+X", "Quit this program", wxITEM_NORMAL}},
                "File");
    // An entry that opens a submenu still has the normal kind, so the table can't tell it apart.
    // These two lines also tie the menus compared next to the ones the user opens from File.
    EXPECT_EQ(bar->GetMenu(0)->FindItem(8)->GetSubMenu(), frame->deviceMenu);
    EXPECT_EQ(bar->GetMenu(0)->FindItem(9)->GetSubMenu(), frame->programmerMenu);
    // The radio ids start at 100 in the order of frame->devices, so 101 stands for devices[1]. The
    // separator ends the radio group, which keeps "Other Chip" out of it.
    ExpectItems(frame->deviceMenu,
                {{100, "24LC02", "I2C serial EEPROM 2048 bits (x8)", wxITEM_RADIO},
                 {101, "93LC46B", "1kbit Microwire Compatible Serial EEPROM (x16)", wxITEM_RADIO},
                 {102, "M25P80", "SPI serial FLASH 8 Mbit", wxITEM_RADIO},
                 {103, "DS18B20", "1-wire thermometer", wxITEM_RADIO},
                 {25, "", "", wxITEM_SEPARATOR},
                 {23, "Other &Chip...\tCtrl+D", "Choose any supported chip from a list", wxITEM_NORMAL}},
                "Device");
    // No box on this bench: only the fixed part.
    ExpectItems(frame->programmerMenu,
                {{10, "&Refresh", "Refresh list of programmers", wxITEM_NORMAL},
                 {11, "", "", wxITEM_SEPARATOR},
                 {200, "Default", "", wxITEM_RADIO}},
                "Programmer");
    ExpectItems(
        bar->GetMenu(1),
        {{500, "&Undo\tCtrl+Z", "Undo the last change of the memory", wxITEM_NORMAL},
         {501, "&Redo\tCtrl+Y", "Redo the change undone last", wxITEM_NORMAL},
         {wxID_SEPARATOR, "", "", wxITEM_SEPARATOR},
         {502, "&Copy\tCtrl+C", "Copy the selection as the active area shows it", wxITEM_NORMAL},
         {503, "Copy as &Hexadecimal", "Copy the selection as hexadecimal bytes", wxITEM_NORMAL},
         {504, "Copy as &Text", "Copy the selection as characters", wxITEM_NORMAL},
         {505, "&Paste\tCtrl+V", "Paste over the bytes at the cursor or the selection", wxITEM_NORMAL},
         {506, "Select &All\tCtrl+A", "Select the whole memory", wxITEM_NORMAL},
         {wxID_SEPARATOR, "", "", wxITEM_SEPARATOR},
         {507, "&Find...\tCtrl+F", "Find bytes or text in the memory", wxITEM_NORMAL},
         {508, "Find &Next\tF3", "Find the next match", wxITEM_NORMAL},
         {509, "Find Pre&vious\tShift+F3", "Find the previous match", wxITEM_NORMAL},
         {510, "&Go to Address...\tCtrl+G", "Move the cursor to an address", wxITEM_NORMAL}},
        "Edit");
    ExpectItems(bar->GetMenu(2),
                {{300, "&Write\tF5", "", wxITEM_NORMAL},
                 {301, "&Read\tF6", "", wxITEM_NORMAL},
                 {302, "&Verify\tF7", "", wxITEM_NORMAL}},
                "Action");
    ExpectItems(bar->GetMenu(4), {{wxID_ABOUT, "&About...\tF1", "Show about dialog", wxITEM_NORMAL}}, "Help");
    // The table uses the library's name for the id and would follow a change of its value. This
    // pins the number itself.
    EXPECT_EQ(wxID_ABOUT, 5014);
}

TEST_F(Shell, StatusWidthsAreReadAndWrittenBackAtOnce) {
    UseBench("");
    Start();
    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_EQ(status->GetFieldsCount(), 4);
    EXPECT_EQ(status->GetName(), "status_line");
    EXPECT_EQ(status->GetStatusWidth(0), -1);
    EXPECT_EQ(status->GetStatusWidth(1), 100);
    EXPECT_EQ(status->GetStatusWidth(2), 100);
    EXPECT_EQ(status->GetStatusWidth(3), -1) << "the action field shares the rest with the first";
    EXPECT_EQ(StatusText(2), "24LC02");
    EXPECT_EQ(StatusText(1), "Default");
    // The program is still running, so the keys checked next were set during the start and not by
    // the close.
    config->Flush();
    EXPECT_EQ(ConfigValue("/Main/StatusWidthProgrammer"), "100");
    EXPECT_EQ(ConfigValue("/Main/StatusWidthDevice"), "100");

    // The first run has to end before the new text is written, because closing writes these keys
    // too and would put 100 over both. The two new widths differ, so swapped fields would show.
    CloseFrame();
    FinishClose();
    WriteConfig("[Main]\nStatusWidthProgrammer=130\nStatusWidthDevice=250\n");
    Start();
    EXPECT_EQ(frame->GetStatusBar()->GetStatusWidth(1), 130);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusWidth(2), 250);
}

// Stored numbers are taken only within their range: a status field of
// -2147483648 pixels stopped the program at every start.
TEST_F(Shell, StoredNumbersOutOfRangeAreClampedBeforeUse) {
    UseBench("[box 00A1B2]\nchip = 24LC02\n");
    // The numbers lie at or beyond the ends of the 32-bit and 64-bit ranges. Cutting them to 32
    // bits before the range check would hide their size: 2147483648000 is 500 times 2 to the 32nd
    // and would become 0 instead of ending at the upper limit.
    WriteConfig(
        "[Main]\nStatusWidthProgrammer=-2147483648\nStatusWidthDevice=2147483648000\nProgrammerSN=-7\n"
        "[24LC02]\nMem0PositionX=-9223372036854775808\nMem0PositionY=4\nMem0Width=-2147483648\n"
        "Mem0Height=9223372036854775807\n");
    Start();
    wxStatusBar* status = frame->GetStatusBar();
    // The lower limit is 1 because a negative width would turn the field into a proportional one.
    EXPECT_EQ(status->GetStatusWidth(1), 1);
    EXPECT_EQ(status->GetStatusWidth(2), 4000);
    // The negative serial number selects no box, although one is connected.
    EXPECT_EQ(StatusText(1), "Default");
    const wxRect memory = frame->currentDevice->memoryWindows[0]->GetRect();
    // Only bounds are checked for the Data window, not the exact place and size it ends up with.
    EXPECT_GE(memory.width, 0);
    EXPECT_LE(memory.height, 10000);
    EXPECT_GE(memory.x, -10000);
    CloseFrame();
    FinishClose();
    // The clamped values replace the stored ones, so the next start reads numbers within range.
    // The serial number -7 comes back as -1.
    EXPECT_EQ(ConfigValue("/Main/StatusWidthProgrammer"), "1");
    EXPECT_EQ(ConfigValue("/Main/StatusWidthDevice"), "4000");
    EXPECT_EQ(ConfigValue("/Main/ProgrammerSN"), "-1");
}

TEST_F(Shell, ExitAltXAndTheCloseBoxWriteTheSameKeys) {
    UseBench("[box 00A1B2]\nchip = 24LC02\n");
    // 41394 is the box's serial number 00A1B2 in decimal: 40960 + 256 + 176 + 2.
    WriteConfig("[Main]\nDevice=M25P80\nProgrammerSN=41394\n");
    // The whole group is compared, so a key too many fails as well as a missing one. Width and
    // Height are the size given to Start.
    std::map<std::string, std::string> expected = {
        {"PositionX", "0"},        {"PositionY", "0"},           {"Width", "900"},
        {"Height", "700"},         {"Maximized", "0"},           {"Device", "M25P80"},
        {"ProgrammerSN", "41394"}, {"StatusWidthDevice", "100"}, {"StatusWidthProgrammer", "100"}};
    const std::string original = ReadWholeFile(home.File(".bexil_programmer"));
    const char* ways[] = {"File > Exit", "Alt+X", "close box"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        // Each close rewrites the file. Without the original text, the second and third way would
        // start from keys already complete and could pass without writing any.
        WriteWholeFile(home.File(".bexil_programmer"), original);
        Start(wxSize(900, 700));
        ASSERT_EQ(frame->currentDevice->Model().GetName(), "M25P80");
        if (std::string(way) == "File > Exit") {
            frame->ProcessCommand(1);
        } else if (std::string(way) == "Alt+X") {
            frame->Raise();
            LogWindow* log = frame->currentDevice->logWindow;
            log->SetFocus();
            // The simulated key goes to whatever has the keyboard, so it must not be sent before
            // the Log has the focus.
            ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(log); })) << "the Log did not take the keyboard";
            wxUIActionSimulator keyboard;
            keyboard.Char('x', wxMOD_ALT);
        } else {
            CloseFrame();
        }
        FinishClose();
        EXPECT_EQ(ConfigGroup("/Main"), expected);
        // The text written at the beginning has no such key, so it can only come from this run.
        EXPECT_EQ(ConfigValue("/M25P80/LogVisible"), "1") << "the device was detached and stored its layout";
    }
}

TEST_F(Shell, RemembersTheDeviceAcrossARestart) {
    UseBench("");
    Start();
    frame->ProcessCommand(101);
    EXPECT_EQ(frame->currentDevice->Model().GetName(), "93LC46B");
    EXPECT_TRUE(frame->deviceMenu->IsChecked(101));
    EXPECT_EQ(StatusText(2), "93LC46B");
    // From here on the choice can only come from the stored name, since the restart builds a new
    // frame.
    Restart();
    EXPECT_EQ(ConfigValue("/Main/Device"), "93LC46B");
    EXPECT_EQ(frame->currentDevice, frame->devices[1]);
    EXPECT_TRUE(frame->deviceMenu->IsChecked(101));
    // The 24LC02 is the choice when nothing is stored, so its mark must have moved and not just
    // been joined by a second one.
    EXPECT_FALSE(frame->deviceMenu->IsChecked(100));
    EXPECT_EQ(StatusText(2), "93LC46B");
}

TEST_F(Shell, AnUnknownDeviceNameFallsBackToThe24LC02) {
    UseBench("");
    // Names are taken in their case; a chip no longer in the catalogue is unknown.
    const char* names[] = {"24lc02x", "m25p80", "Device", "", "24lc256", "24LC1025"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        WriteConfig(std::string("[Main]\nDevice=") + name + "\n");
        Start();
        EXPECT_EQ(frame->currentDevice, frame->devices[0]);
        EXPECT_TRUE(frame->deviceMenu->IsChecked(100));
        EXPECT_EQ(StatusText(2), "24LC02");
        // The close stores the device in use, here the 24LC02. It must be over before the next
        // round writes its name, or that name would be overwritten.
        CloseFrame();
        FinishClose();
    }
}

TEST_F(Shell, AboutNamesThisProjectsAddress) {
    UseBench("");
    Start();
    // Takes the place of the user: OnInvoked is called instead of showing the box, checks its
    // texts, and its return value is what the program gets as the answer. A box that never comes
    // is reported as a failure by wxTEST_DIALOG.
    class ExpectAbout : public wxExpectModalBase<wxMessageDialog, ExpectAbout> {
      protected:
        int OnInvoked(wxMessageDialog* box) const override {
            EXPECT_EQ(box->GetTitle(), "About Bexil Programmer Demo");
            EXPECT_EQ(box->GetMessage(),
                      "This is Bexil Programmer Demo application. Visit https://bexil.example/programmer/. ");
            EXPECT_TRUE(box->GetMessageDialogStyle() & wxICON_INFORMATION);
            return wxID_OK;
        }
    };
    wxTEST_DIALOG(frame->ProcessCommand(wxID_ABOUT), ExpectAbout());
}

// The device's tool windows follow the frame; a user's command or close that
// reaches the frame before them acts on the remembered device all the same.
TEST_F(Shell, ACommandBeforeTheToolWindowsCameActsOnTheRememberedDevice) {
    UseBench("");
    WriteConfig("[Main]\nDevice=M25P80\n");
    // ShowFrame stops short of what Start does: the device's tool windows are not there yet. The
    // assertion after it is fatal because with a started frame the test would prove nothing.
    ShowFrame();
    ASSERT_FALSE(frame->IsStarted());
    // The command has to finish the start itself before it can hide anything. Hiding first and
    // creating the windows afterwards would leave the Log visible.
    frame->ProcessCommand(14);  // Window > Hide All
    EXPECT_TRUE(frame->IsStarted());
    ASSERT_NE(frame->currentDevice, nullptr);
    EXPECT_EQ(frame->currentDevice->Model().GetName(), "M25P80");
    ASSERT_NE(frame->currentDevice->logWindow, nullptr);
    EXPECT_FALSE(frame->currentDevice->logWindow->IsShown());
    // The menu's mark must agree with the hidden window.
    EXPECT_FALSE(WindowItem(19)->IsChecked());
}

TEST_F(Shell, ACloseBeforeTheToolWindowsCameKeepsTheRememberedLayout) {
    UseBench("");
    // The layout differs from what a fresh start gives. LogVisible above all: without a stored
    // value the Log is shown and 1 is written, so a close that saved defaults would be noticed.
    WriteConfig(
        "[Main]\nDevice=93LC46B\n"
        "[93LC46B]\nLogPositionX=40\nLogPositionY=30\nLogWidth=300\nLogHeight=150\nLogVisible=0\n");
    ShowFrame();
    ASSERT_FALSE(frame->IsStarted());
    // Closes while the frame is still not started. The values below must come through unchanged.
    CloseFrame();
    FinishClose();
    EXPECT_EQ(ConfigValue("/Main/Device"), "93LC46B");
    EXPECT_EQ(ConfigValue("/93LC46B/LogPositionX"), "40");
    EXPECT_EQ(ConfigValue("/93LC46B/LogPositionY"), "30");
    EXPECT_EQ(ConfigValue("/93LC46B/LogWidth"), "300");
    EXPECT_EQ(ConfigValue("/93LC46B/LogHeight"), "150");
    EXPECT_EQ(ConfigValue("/93LC46B/LogVisible"), "0");
}
