/*
 * Runs the real main frame against a library and a configuration file that belong to one test.
 * Start shows the frame and waits for the tool windows, CloseFrame asks it to close, and
 * FinishClose waits until it is destroyed and then writes the configuration. Values read back
 * through ConfigValue and ConfigGroup come from the file on disk, so a test has to finish closing
 * before it looks at them.
 */
#include "ShellFixture.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "Device.h"
#include "LogWindow.h"

void Shell::TearDown() {
    // The frame is null when the test has already finished closing it, or never started one.
    if (frame) {
        // A test that left edits in a memory throws them away, as the user may.
        if (frame->currentDevice->HasUnsavedChanges()) {
            wxTEST_DIALOG(CloseFrame(),
                          wxExpectModal<wxMessageDialog>(wxID_NO).Describe("the unsaved changes"));
        } else {
            CloseFrame();
        }
        FinishClose();
    }
    // The frame holds plain pointers to the configuration and the library, so both may go only
    // after it.
    config.reset();
    library.Unload();
}

void Shell::WriteConfig(const std::string& text) {
    WriteWholeFile(home.File(".bexil_programmer"), text);
}

void Shell::Start(const wxSize& size) {
    ShowFrame(size);
    ASSERT_NE(frame, nullptr);
    // The device's tool windows come once the frame is on screen.
    ASSERT_TRUE(PumpUntil([this] { return frame->IsStarted(); }));
    Pump(30);
}

void Shell::ShowFrame(const wxSize& size) {
    // The library stays loaded over a restart, so its state carries over from one frame to the
    // next. Only the configuration and the frame are made anew.
    if (!library.library.IsLoaded()) {
        ASSERT_EQ(library.LoadFile(BEXIL_LIBRARY_PATH), ProgrammerLibrary::LOADED);
    }
    config = std::make_unique<wxFileConfig>("bexil_programmer", wxEmptyString, wxEmptyString, wxEmptyString,
                                            wxCONFIG_USE_LOCAL_FILE);
    frame = new MainFrame(config.get(), &library, "Bexil Programmer Demo", wxPoint(0, 0), size);
    frame->Show();
}

void Shell::CloseFrame() {
    frame->Close();
}

void Shell::FinishClose() {
    // Close leaves the deletion of the frame to the event loop. Once the list of top-level windows
    // is empty the pointer dangles, hence the reset that follows.
    ASSERT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
    frame = nullptr;
    config.reset();  // writes the file
}

void Shell::Restart() {
    CloseFrame();
    FinishClose();
    Start();
}

std::string Shell::ConfigValue(const std::string& key) {
    // A fresh reader, apart from the open store, so changes that have not been written yet do not
    // show.
    wxFileConfig file("bexil_programmer", wxEmptyString, wxEmptyString, wxEmptyString,
                      wxCONFIG_USE_LOCAL_FILE);
    return file.Read(key, "<missing>").ToStdString();
}

std::map<std::string, std::string> Shell::ConfigGroup(const std::string& group) {
    wxFileConfig file("bexil_programmer", wxEmptyString, wxEmptyString, wxEmptyString,
                      wxCONFIG_USE_LOCAL_FILE);
    file.SetPath(group);
    std::map<std::string, std::string> entries;
    wxString name;
    long cookie = 0;
    for (bool more = file.GetFirstEntry(name, cookie); more; more = file.GetNextEntry(name, cookie))
        entries[name.ToStdString()] = file.Read(name).ToStdString();
    return entries;
}

Device* Shell::DeviceNamed(const wxString& name) {
    for (Device* device : frame->devices)
        if (device->Model().GetName() == name) return device;
    return nullptr;
}

wxString Shell::LogText() {
    // Each device has its own log, so after a switch this reads another text.
    LogWindow* log = frame->currentDevice->logWindow;
    return log ? log->text->GetValue() : wxString("<no log window>");
}

wxString Shell::StatusText(int field) const {
    return frame->GetStatusBar()->GetStatusText(field);
}

wxMenuItem* Shell::WindowItem(int id) const {
    return frame->windowMenu->FindItem(id);
}

void Shell::ChooseWindowItem(int id) {
    ASSERT_NE(WindowItem(id), nullptr) << "no Window-menu item " << id;
    frame->ProcessCommand(id);  // flips the check mark, then sends the command
}
