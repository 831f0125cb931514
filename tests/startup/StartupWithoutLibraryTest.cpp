// The program started without its driver library: one box, exit code 1, no
// window, no configuration touched.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <wx/toplevel.h>

#include "ExpectCannotLoadBox.h"
#include "MainApp.h"
#include "TempFolder.h"
#include "WxTestHarness.h"

namespace {
// Filled in by main once GoogleTest has taken its own flags out, because the test starts wx
// itself.
int savedArgc;
char** savedArgv;
}  // namespace

TEST(StartupWithoutLibrary, ShowsOneBoxEndsWithOneAndLeavesTheConfigurationAlone) {
    TempHome home;
    const std::string configPath = home.File(".bexil_programmer");
    const std::string configText = "[Main]\nPositionX=12\nWidth=640\nDevice=93LC46B\n";
    WriteWholeFile(configPath, configText);
    struct stat before {};
    ASSERT_EQ(stat(configPath.c_str(), &before), 0);

    // Set before wxEntryStart so that wx adopts this object; wxEntryCleanup deletes it, so every
    // check on app comes before that call.
    auto* app = new MainApp;
    wxApp::SetInstance(app);
    ASSERT_TRUE(wxEntryStart(savedArgc, savedArgv));

    bool initialised = false;
    ExpectCannotLoadBox expectation;
    {
        GTestModalHook hook(__FILE__, __LINE__);
        hook.AddExpectation(expectation);
        // The box opens inside this call, so the hook must already be registered. A false result
        // would make wxEntry skip OnRun, which is what hands back exit code 1.
        initialised = app->CallOnInit();
        hook.CheckUnmetExpectations();
    }
    EXPECT_TRUE(initialised);
    EXPECT_EQ(expectation.shown, 1);
    EXPECT_EQ(app->exitCode, 1);
    EXPECT_EQ(app->config, nullptr);
    EXPECT_EQ(app->frame, nullptr);
    EXPECT_TRUE(wxTopLevelWindows.empty());
    EXPECT_EQ(app->OnRun(), 1);
    app->OnExit();
    wxEntryCleanup();

    // Compared only after OnExit and cleanup, so a write during shutdown would show too.
    EXPECT_EQ(ReadWholeFile(configPath), configText);
    struct stat after {};
    ASSERT_EQ(stat(configPath.c_str(), &after), 0);
    // Rewriting identical text would pass the comparison above; the modification time reveals it.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    savedArgc = argc;
    savedArgv = argv;
    return RUN_ALL_TESTS();
}
