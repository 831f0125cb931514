// The program started with the simulated driver library beside it: the main
// frame opens at the remembered, clamped place, and its close stores it again.
#include <gtest/gtest.h>

#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/sstream.h>

#include <wx/textctrl.h>

#include "Device.h"
#include "HexEdit.h"
#include "LogWindow.h"
#include "MainApp.h"
#include "MainFrame.h"
#include "MemoryWindow.h"
#include "ProgrammerLibrary.h"
#include "RealInput.h"
#include "TempFolder.h"
#include "WxTestHarness.h"

namespace {
int savedArgc;
char** savedArgv;

struct StartedProgram {
    TempHome home;
    TempFolder bench;
    MainApp* app = nullptr;

    explicit StartedProgram(const std::string& configText) {
        if (!configText.empty()) WriteWholeFile(home.File(".bexil_programmer"), configText);
        // A bench with one box and no chip keeps the run quick and self-contained.
        WriteWholeFile(bench.File("bench.ini"), "[box 00A1B2]\nchip = none\n");
        setenv("BEXIL_BENCH", bench.File("bench.ini").c_str(), 1);
        app = new MainApp;
        started = StartWx(savedArgc, savedArgv, app);
    }
    ~StartedProgram() {
        Stop();
        unsetenv("BEXIL_BENCH");
    }
    // Ends the program as the toolkit does: the application's exit unloads
    // the library and writes the configuration.
    void Stop() {
        if (started) StopWx();
        started = false;
    }
    void CloseFrame() {
        app->frame->Close();
        // The frame destroys itself at the next idle time.
        PumpUntil([] { return wxTopLevelWindows.empty(); });
    }
    wxString StoredValue(const wxString& key) {
        wxStringInputStream text(ReadWholeFile(home.File(".bexil_programmer")));
        wxFileConfig stored(text);
        return stored.Read(key, "missing");
    }
    bool started = false;
};
}  // namespace

TEST(Startup, OpensTheFrameAtTheClampedGeometryAndStoresItOnClose) {
    StartedProgram program("[Main]\nPositionX=10001\nPositionY=64\nWidth=900\nHeight=600\n");
    ASSERT_TRUE(program.started);
    MainApp* app = program.app;
    ASSERT_NE(app->frame, nullptr);
    ASSERT_NE(app->config, nullptr);
    EXPECT_EQ(app->exitCode, 0);
    EXPECT_TRUE(app->library->library.IsLoaded());
    wxFrame* frame = app->frame;
    ASSERT_TRUE(PumpUntil([frame] { return frame->IsShownOnScreen(); }));
    // The toolkit reports the place and size the X server gave, perhaps after the showing.
    PumpUntil([frame] { return frame->GetRect() == wxRect(0, 64, 900, 600); });
    EXPECT_EQ(frame->GetTitle(), "Bexil Programmer Demo");
    EXPECT_EQ(frame->GetPosition(), wxPoint(0, 64));
    EXPECT_EQ(frame->GetSize(), wxSize(900, 600));

    program.CloseFrame();
    program.Stop();
    EXPECT_EQ(program.StoredValue("/Main/PositionX"), "0");
    EXPECT_EQ(program.StoredValue("/Main/PositionY"), "64");
    EXPECT_EQ(program.StoredValue("/Main/Width"), "900");
    EXPECT_EQ(program.StoredValue("/Main/Height"), "600");
    EXPECT_EQ(program.StoredValue("/Main/Maximized"), "0");
}

TEST(Startup, WithoutConfigurationOpensAtTheOriginWithTheDefaultSize) {
    StartedProgram program("");
    ASSERT_TRUE(program.started);
    wxFrame* frame = program.app->frame;
    ASSERT_TRUE(PumpUntil([frame] { return frame->IsShownOnScreen(); }));
    PumpUntil([frame] { return frame->GetRect() == wxRect(0, 0, 1024, 768); });
    EXPECT_EQ(frame->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(frame->GetSize(), wxSize(1024, 768));
}

// The frame goes on screen first; the remembered device's tool windows follow
// at their stored places, and the log still tells about a remembered
// programmer that is gone.
TEST(Startup, TheRememberedDevicesToolWindowsFollowTheFrameAtTheirStoredPlaces) {
    StartedProgram program(
        "[Main]\nDevice=93LC46B\nProgrammerSN=1193046\n"
        "[93LC46B]\nLogPositionX=40\nLogPositionY=30\nLogWidth=300\nLogHeight=150\nLogVisible=1\n");
    ASSERT_TRUE(program.started);
    MainFrame* frame = program.app->frame;
    ASSERT_TRUE(PumpUntil([frame] { return frame->IsStarted() && frame->IsShownOnScreen(); }));
    ASSERT_NE(frame->currentDevice, nullptr);
    EXPECT_EQ(frame->currentDevice->Model().GetName(), "93LC46B");
    LogWindow* log = frame->currentDevice->logWindow;
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->IsShown());
    EXPECT_EQ(log->GetRect(), wxRect(40, 30, 300, 150));
    EXPECT_TRUE(log->text->GetValue().Contains(
        "Warning: programmer S/N 123456 not found, switching to \"Default\"."));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(1), "Default");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), "93LC46B");
}

// The device's tool windows are made with the frame, before its first
// paint: once it is on screen every one shows, and the keyboard is in the
// editor when the window manager gives the frame the focus.
TEST(Startup, TheFirstPaintShowsTheToolWindowsWithTheKeysGoingToTheEditor) {
    StartedProgram program("");
    ASSERT_TRUE(program.started);
    MainFrame* frame = program.app->frame;
    EXPECT_TRUE(frame->IsStarted()) << "the tool windows came after the start";
    EXPECT_EQ(frame->GetLayoutDirection(), wxLayout_LeftToRight);
    ASSERT_TRUE(PumpUntil([frame] { return frame->IsShownOnScreen() && frame->IsToolAreaOnScreen(); }));
    Device* device = frame->currentDevice;
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->memoryWindows.size(), 1u);
    for (ToolChildFrame* window : frame->GetToolWindows()) {
        SCOPED_TRACE(window->GetTitle().ToStdString());
        EXPECT_TRUE(PumpUntil([window] { return window->IsShownOnScreen(); }));
    }
    HexEdit* editor = device->memoryWindows[0]->hexEdit;
    FocusAsAWindowManagerDoes(frame);
    ASSERT_TRUE(PumpUntil([editor] { return wxWindow::FindFocus() == editor; }))
        << "the keyboard is on " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "nothing");
    Type("a5");
    EXPECT_TRUE(PumpUntil([editor] { return editor->buffer[0] == 0xA5; }));
    editor->MarkUnchanged();
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    savedArgc = argc;
    savedArgv = argv;
    return RUN_ALL_TESTS();
}
