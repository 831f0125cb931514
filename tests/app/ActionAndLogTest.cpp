// Actions from keys and buttons, the log and its commands, and the settings
// kept per device.
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/regex.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "ActionWindow.h"
#include "Device.h"
#include "ExpectMessageBox.h"
#include "HexEdit.h"
#include "LogWindow.h"
#include "MemoryWindow.h"
#include "SettingsWindow.h"
#include "ShellFixture.h"
#include "SmallDisk.h"

namespace {
// Answers the file selector with a path, the way GTK needs it: the chooser
// reports the path only once it has processed the selection.
class ExpectFileChoice : public wxExpectModalBase<wxFileDialog, ExpectFileChoice> {
  public:
    // An empty path makes the expectation cancel the dialog instead of choosing a file.
    explicit ExpectFileChoice(const wxString& path) : chosen(path) {}

  protected:
    // The returned id becomes the result of the dialog's ShowModal, so the code under test goes on
    // as if the user had pressed that button.
    int OnInvoked(wxFileDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), "Save log file");
        EXPECT_EQ(dialog->GetWildcard(), "Text files (*.txt)|*.txt|All files (*.*)|*.*");
        EXPECT_TRUE(dialog->HasFlag(wxFD_SAVE) && dialog->HasFlag(wxFD_OVERWRITE_PROMPT));
        if (chosen.empty()) return wxID_CANCEL;
        dialog->SetPath(chosen);
        EXPECT_TRUE(PumpUntil([&] { return dialog->GetPath() == chosen; }, 3000));
        return wxID_OK;
    }

  private:
    wxString chosen;
};

// The log without its time stamps.
wxString WithoutTimes(const wxString& log) {
    // With wxRE_NEWLINE the caret matches after every line break, so each line loses its stamp and
    // not just the first: "12:34:56 done" becomes "done".
    wxRegEx stamp("^[0-9]{2}:[0-9]{2}:[0-9]{2} ", wxRE_NEWLINE);
    wxString text = log;
    stamp.ReplaceAll(&text, "");
    return text;
}

// Moves the real pointer, so the window must be on screen and uncovered. The click is only queued
// here; the caller has to pump events before looking for its effect.
void ClickOn(wxWindow* window) {
    wxUIActionSimulator mouse;
    // Aims at the centre: a 100 by 30 button at (200, 50) is clicked at (250, 65).
    mouse.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    Pump(30);
    mouse.MouseClick();
}
}  // namespace

TEST_F(Shell, F5AndTheWriteButtonRunTheSameAction) {
    UseBench("[box 00A1B2]\nchip = 24LC02\n");
    WriteConfig("[Main]\nProgrammerSN=41394\n");
    Start();
    Device* eeprom = frame->currentDevice;
    wxButton* write = eeprom->actionWindow->buttons[0];
    EXPECT_EQ(write->GetLabel(), "Write");
    EXPECT_EQ(write->GetId(), 300);

    // The key works while a tool window has the focus.
    eeprom->logWindow->text->SetFocus();
    // Simulated keys go to whatever has the focus, so the key must wait until the focus has really
    // moved.
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == eeprom->logWindow->text; }));
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_F5);
    ASSERT_TRUE(PumpUntil([&] { return LogText().Contains("done"); }, 20000)) << LogText();
    const wxString byKey = WithoutTimes(LogText());

    // Command 5 clears the log. Without it the "done" of the first run would end the next wait at
    // once.
    frame->ProcessCommand(5);
    EXPECT_EQ(LogText(), "");
    ClickOn(write);
    ASSERT_TRUE(PumpUntil([&] { return LogText().Contains("done"); }, 20000)) << LogText();
    EXPECT_EQ(WithoutTimes(LogText()), byKey);

    // Hiding the Action window keeps the menu item and its key.
    frame->ProcessCommand(5);
    eeprom->actionWindow->Close();
    // Nothing pumps events between this call and the comparison, so the action has to finish
    // inside ProcessCommand.
    frame->ProcessCommand(300);
    EXPECT_EQ(WithoutTimes(LogText()), byKey);
}

TEST_F(Shell, LogLinesCarryTheTimeOfDay) {
    UseBench("");
    Start();
    Device* device = frame->currentDevice;
    // The second may turn while the lines are logged, so the time is taken on both sides and the
    // stamp may equal either.
    const wxString before = wxDateTime::Now().Format("%X");
    device->Log("Read done.");
    device->Log("");
    device->Log("two\nlines");
    const wxString after = wxDateTime::Now().Format("%X");
    // Each call gets one stamp: an empty message leaves a stamp and a space, and the second line
    // of "two\nlines" has none.
    wxRegEx lines("^([0-9]{2}:[0-9]{2}:[0-9]{2}) Read done\\.\n([0-9:]{8}) \n([0-9:]{8}) two\nlines\n$");
    ASSERT_TRUE(lines.Matches(LogText())) << LogText();
    const wxString stamp = lines.GetMatch(LogText(), 1);
    EXPECT_TRUE(stamp == before || stamp == after) << stamp;

    // A hidden log still receives lines; a detached device drops them.
    device->logWindow->Close();
    device->Log("hidden");
    EXPECT_TRUE(LogText().EndsWith(" hidden\n"));
    // Switching to another device takes the windows from this one, but the Device object itself
    // stays usable.
    frame->ProcessCommand(101);
    device->Log("dropped");
    EXPECT_EQ(device->logWindow, nullptr);
}

TEST_F(Shell, ClearThenSaveWritesAnEmptyFile) {
    UseBench("");
    Start();
    frame->currentDevice->Log("something");
    frame->ProcessCommand(5);
    EXPECT_EQ(LogText(), "");
    const std::string path = home.File("log.txt");
    wxTEST_DIALOG(frame->ProcessCommand(6), ExpectFileChoice(path));
    // Checked first, so that the empty text read below belongs to a file that exists.
    ASSERT_TRUE(wxFileExists(path));
    EXPECT_EQ(ReadWholeFile(path), "");
}

TEST_F(Shell, SaveLogWritesTheLinesAsTheyStand) {
    UseBench("");
    Start();
    frame->currentDevice->Log("first");
    // The word has 5 characters but 7 bytes in UTF-8, so a file written in another encoding would
    // fail the comparison.
    frame->currentDevice->Log(wxString::FromUTF8("Größe"));
    const std::string path = home.File("log.txt");
    wxTEST_DIALOG(frame->ProcessCommand(6), ExpectFileChoice(path));
    EXPECT_EQ(ReadWholeFile(path), LogText().ToStdString(wxConvUTF8));
    // Two messages give two line breaks, so the last line ends with one as well.
    EXPECT_EQ(LogText().Freq('\n'), 2u);
}

TEST_F(Shell, ACancelledSaveWritesNothing) {
    UseBench("");
    Start();
    frame->currentDevice->Log("kept");
    const wxString log = LogText();
    wxTEST_DIALOG(frame->ProcessCommand(6), ExpectFileChoice(""));
    wxArrayString files;
    // GetAllFiles also searches subfolders, so a text file saved elsewhere under home would be
    // counted.
    EXPECT_EQ(wxDir::GetAllFiles(home.Path(), &files, "*.txt"), 0u);
    EXPECT_EQ(LogText(), log);
}

TEST_F(Shell, ALogThatCannotBeWrittenIsReported) {
    UseBench("");
    Start();
    frame->currentDevice->Log("lost?");
    // The folder does not exist. SaveLog is called directly, so no file dialog takes part.
    const std::string path = home.File("no-such-folder/log.txt");
    wxTEST_DIALOG(frame->currentDevice->SaveLog(path),
                  ExpectErrorBox("Save log failed: No such file or directory.\n" + path, "Save log"));
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_TRUE(LogText().EndsWith(" lost?\n")) << "the log is kept and nothing is added";
}

TEST_F(Shell, ALogSavedOnAFullDiskKeepsTheOldFile) {
    SmallDisk disk(64);
    if (!disk.Available()) GTEST_SKIP() << disk.Why();
    UseBench("");
    Start();
    // With its stamp and line break each line takes 30 to 32 bytes, 12690 in all, far more than
    // the old file holds.
    for (int i = 0; i < 400; ++i) frame->currentDevice->Log(wxString::Format("line %d of a long log", i));
    const std::string path = disk.File("log.txt");
    WriteWholeFile(path, "the log saved before\n");
    // The old file must be written before this, while there is still room for it.
    disk.FillLeaving(0);
    // The expectations are met in order: first the file choice, then the error box.
    wxTEST_DIALOG(frame->ProcessCommand(6), ExpectFileChoice(path),
                  ExpectErrorBox("Save log failed: No space left on device.\n" + path, "Save log"));
    EXPECT_EQ(ReadWholeFile(path), "the log saved before\n");
    wxArrayString files;
    // wxDIR_HIDDEN makes dot files count too, so a hidden temporary left behind would raise the
    // number to 3.
    EXPECT_EQ(wxDir::GetAllFiles(disk.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN), 2u)
        << "the old file and the filler, no temporary";
}

TEST_F(Shell, TheLogIsLostOnADeviceChange) {
    UseBench("");
    Start();
    frame->currentDevice->Log("before");
    frame->ProcessCommand(101);
    EXPECT_EQ(LogText(), "");
    frame->ProcessCommand(100);
    EXPECT_EQ(LogText(), "");
    // Choosing the current device again rebuilds its windows too.
    frame->currentDevice->Log("again");
    // ProcessCommand sends nothing for a radio item that is already checked; an event built here
    // reaches the frame in either case.
    wxCommandEvent same(wxEVT_MENU, 100);
    frame->ProcessWindowEvent(same);
    EXPECT_EQ(LogText(), "");
}

TEST_F(Shell, SettingsAreStoredPerDevice) {
    UseBench("");
    Start();
    wxPropertyGrid* grid = frame->currentDevice->settingsWindow->grid;
    ASSERT_NE(grid->GetProperty("SupplyVoltage"), nullptr);
    EXPECT_EQ(grid->GetPropertyValueAsString("SupplyVoltage"), "3.3");
    // SetPropertyValue sends no change event, so the new value has to be picked up from the grid
    // when the device changes or the frame closes.
    grid->SetPropertyValue("SupplyVoltage", 5.0);
    frame->ProcessCommand(101);
    // The windows were rebuilt by the switch, so the grid is fetched anew; the pointer taken above
    // must not be used any more.
    EXPECT_EQ(frame->currentDevice->settingsWindow->grid->GetPropertyByName("SupplyVoltage"), nullptr);
    frame->ProcessCommand(100);
    EXPECT_EQ(frame->currentDevice->settingsWindow->grid->GetPropertyValueAsString("SupplyVoltage"), "5");
    CloseFrame();
    FinishClose();
    EXPECT_EQ(ConfigValue("/24LC02/OptionSupplyVoltage"), "5");
    // The test never touched this option, so values left at their default are stored as well.
    EXPECT_EQ(ConfigValue("/24LC02/OptionVerifyAfterWrite"), "true");
}

TEST_F(Shell, BitAliasEditsReachTheMemoryWindow) {
    UseBench("");
    WriteConfig("[Main]\nDevice=M25P80\n");
    Start();
    Device* flash = frame->currentDevice;
    ASSERT_FALSE(flash->bitAliasProperties.empty());
    wxPGProperty* first = flash->bitAliasProperties[0];
    // Property and word share an index: bitAliasWord[0] is the position in the data that the first
    // property edits.
    const int word = flash->Model().bitAliasWord[0];
    EXPECT_EQ(first->GetGrid()->GetId(), 21);
    first->GetGrid()->ChangePropertyValue(first, wxString("A5"));  // as a user's edit: sends the change event
    EXPECT_EQ(flash->Model().data[static_cast<std::size_t>(word)], 0xA5);
    // The editor has a buffer of its own beside the model's data, so both are checked for the new
    // byte.
    EXPECT_EQ(flash->memoryWindows[0]->hexEdit->buffer[static_cast<std::size_t>(word)], 0xA5);
}
