/*
 * Loads small stub libraries into ProgrammerLibrary and checks the result code, the bound function
 * pointers and what was logged. LoadFile gives 0 when every needed name was found, 1 when the file
 * cannot be loaded and 2 when a name is missing. Unload clears the pointers again. The program has
 * its own main because wxWidgets must be initialised before the first test and stay so until the
 * last one has run.
 */
#include <gtest/gtest.h>

#include <wx/dynlib.h>
#include <wx/filename.h>
#include <wx/init.h>

#include "ProgrammerLibrary.h"
#include "WxTestHarness.h"

namespace {
// CanonicalizeName turns the bare stub name into the platform's library file name, so the tests
// can use the same names everywhere.
wxString StubPath(const char* name) {
    return wxString(BEXIL_STUB_DIR) + "/" + wxDynamicLibrary::CanonicalizeName(name);
}

// Expands the command list once per bound command and adds 1 for each pointer that is not null. A
// command added to the list is counted without a change here, but the expected 37 and 36 have to
// follow.
size_t BoundEntryPoints(const ProgrammerLibrary& library) {
    size_t bound = 0;
#define BEXIL_COUNT_BOUND(result, name, parameters) bound += library.name != nullptr;
    BEXIL_BOUND_COMMANDS(BEXIL_COUNT_BOUND)
#undef BEXIL_COUNT_BOUND
    return bound;
}
}  // namespace

TEST(LibraryBinding, CompleteLibraryBindsAll37EntryPoints) {
    ProgrammerLibrary library;
    LogCapture log;
    ASSERT_EQ(library.LoadFile(StubPath("stub_complete")), 0);
    EXPECT_EQ(BoundEntryPoints(library), 37u);
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(library.programmerSN, -1);
    library.Unload();
    EXPECT_FALSE(library.library.IsLoaded());
    EXPECT_EQ(BoundEntryPoints(library), 0u);
}

TEST(LibraryBinding, MissingFileIsResultOneSilently) {
    ProgrammerLibrary library;
    LogCapture log;
    EXPECT_EQ(library.LoadFile(StubPath("no_such_library")), 1);
    EXPECT_EQ(BoundEntryPoints(library), 0u);
    EXPECT_TRUE(log.all.empty());
}

TEST(LibraryBinding, OneMissingNameIsResultTwoWithOneErrorNamingIt) {
    ProgrammerLibrary library;
    LogCapture log;
    EXPECT_EQ(library.LoadFile(StubPath("stub_without_qdelay_ns")), 2);
    // Every other name is still looked up and bound.
    EXPECT_EQ(BoundEntryPoints(library), 36u);
    EXPECT_EQ(library.QDelay_ns, nullptr);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("QDelay_ns"), std::string::npos) << log.errors[0];
    // The library stays loaded until the application unloads it.
    EXPECT_TRUE(library.library.IsLoaded());
}

TEST(LibraryBinding, AnalyserExportsAreNotNeeded) {
    ProgrammerLibrary library;
    EXPECT_EQ(library.LoadFile(StubPath("stub_without_analyser")), 0);
}

TEST(LibraryBinding, UnloadWithoutLoadDoesNothing) {
    ProgrammerLibrary library;
    library.Unload();
    EXPECT_FALSE(library.library.IsLoaded());
    EXPECT_EQ(library.programmerSN, -1);
}

TEST(LibraryBinding, LoadLooksBesideTheProgramOnly) {
    // The tests folder has no driver library beside this program, and a
    // library in the working directory must not be taken instead.
    const wxString folder = wxFileName(ProgrammerLibrary::LibraryPathBesideProgram()).GetPath();
    ASSERT_FALSE(wxFileName::FileExists(ProgrammerLibrary::LibraryPathBesideProgram()));
    const wxString working = wxFileName::CreateTempFileName("bexil-cwd");
    // CreateTempFileName creates an empty file to reserve the name. It has to go before a folder
    // can take that name.
    wxRemoveFile(working);
    ASSERT_TRUE(wxFileName::Mkdir(working));
    // The copy is complete and has exactly the name Load looks for. If the working directory were
    // searched, Load would find it and give 0 instead of 1.
    ASSERT_TRUE(wxCopyFile(StubPath("stub_complete"), working + "/" + ProgrammerLibrary::LibraryFileName()));
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(working));

    ProgrammerLibrary library;
    EXPECT_EQ(library.Load(), 1);

    // The working directory belongs to the whole process, so it is put back before its folder is
    // removed and before other tests run.
    wxSetWorkingDirectory(previous);
    wxFileName::Rmdir(working, wxPATH_RMDIR_RECURSIVE);
    EXPECT_FALSE(folder.empty());
}

TEST(LibraryBinding, LibraryFileNameIsThePlatformsNameForBexil) {
#ifdef _WIN32
    EXPECT_EQ(ProgrammerLibrary::LibraryFileName(), "bexil.dll");
#else
    EXPECT_EQ(ProgrammerLibrary::LibraryFileName(), "libbexil.so");
#endif
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxInitializer wx(argc, argv);
    return RUN_ALL_TESTS();
}
