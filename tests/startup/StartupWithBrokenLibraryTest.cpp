// The program started beside a driver library that lacks a command: an error
// that names the command, then the cannot-load box, exit code 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/toplevel.h>

#include "ExpectCannotLoadBox.h"
#include "MainApp.h"
#include "ProgrammerLibrary.h"
#include "TempFolder.h"
#include "WxTestHarness.h"

namespace {
int savedArgc;
char** savedArgv;
}  // namespace

TEST(StartupWithBrokenLibrary, LogsAnErrorNamingTheMissingCommandBeforeTheCannotLoadBox) {
    TempHome home;
    auto* app = new MainApp;
    wxApp::SetInstance(app);
    ASSERT_TRUE(wxEntryStart(savedArgc, savedArgv));

    ExpectCannotLoadBox expectation;
    std::vector<std::string> errors;
    {
        // Gone before the cleanup, which deletes the active log target.
        LogCapture log;
        GTestModalHook hook(__FILE__, __LINE__);
        hook.AddExpectation(expectation);
        EXPECT_TRUE(app->CallOnInit());
        hook.CheckUnmetExpectations();
        errors = log.errors;
    }
    EXPECT_EQ(expectation.shown, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Couldn't find symbol 'QDelay_ns' in a dynamic library: " +
                             ProgrammerLibrary::LibraryPathBesideProgram() + ": undefined symbol: QDelay_ns");
    EXPECT_EQ(app->exitCode, 1);
    EXPECT_EQ(app->frame, nullptr);
    EXPECT_TRUE(wxTopLevelWindows.empty());
    EXPECT_EQ(app->OnRun(), 1);
    app->OnExit();
    wxEntryCleanup();
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    savedArgc = argc;
    savedArgv = argv;
    return RUN_ALL_TESTS();
}
