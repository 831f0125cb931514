/*
 * Loads stub libraries through ProgrammerLibrary and checks the result code, the bound pointers
 * and the missing names that a load or an unload leaves behind. A load gives 0 when every needed
 * name is bound, 1 when no library was loaded and 2 when one was loaded but lacks a needed name.
 * Each test has its own ProgrammerLibrary, but the working directory belongs to the whole process,
 * so the test that changes it must put it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ProgrammerLibrary.h"

namespace {
std::string StubPath(const char* name) {
    return std::string(BEXIL_STUB_DIR) + "/lib" + name + ".so";
}

// The command list expands the macro once per command, and each non-null pointer adds 1. A command
// added to the list is counted here by itself, but the expected 37 and 36 must then change too.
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
    ASSERT_EQ(library.LoadFile(StubPath("stub_complete")), 0);
    EXPECT_EQ(BoundEntryPoints(library), 37u);
    EXPECT_TRUE(library.missingEntryPoints.empty());
    EXPECT_EQ(library.programmerSN, -1);
    library.Unload();
    EXPECT_FALSE(library.library.IsLoaded());
    EXPECT_EQ(BoundEntryPoints(library), 0u);
}

TEST(LibraryBinding, MissingFileIsResultOneSilently) {
    ProgrammerLibrary library;
    EXPECT_EQ(library.LoadFile(StubPath("no_such_library")), 1);
    EXPECT_EQ(BoundEntryPoints(library), 0u);
    // An empty list alone does not mean success: here nothing is bound either.
    EXPECT_TRUE(library.missingEntryPoints.empty());
}

TEST(LibraryBinding, OneMissingNameIsResultTwoAndNamedWithTheLoadersReason) {
    ProgrammerLibrary library;
    EXPECT_EQ(library.LoadFile(StubPath("stub_without_qdelay_ns")), 2);
    // Every other name is still looked up and bound.
    EXPECT_EQ(BoundEntryPoints(library), 36u);
    EXPECT_EQ(library.QDelay_ns, nullptr);
    // Stops the test here on a wrong size, as element 0 is read next.
    ASSERT_EQ(library.missingEntryPoints.size(), 1u);
    EXPECT_EQ(library.missingEntryPoints[0].name, "QDelay_ns");
    const std::string& reason = library.missingEntryPoints[0].reason;
    EXPECT_NE(reason.find("QDelay_ns"), std::string::npos) << reason;
    // The library stays loaded until the application unloads it.
    EXPECT_TRUE(library.library.IsLoaded());
    // Unloading forgets what was missing with the rest.
    library.Unload();
    EXPECT_TRUE(library.missingEntryPoints.empty());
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
    // library in the working directory must not be taken instead, nor one
    // named by a relative path.
    const std::filesystem::path beside = ProgrammerLibrary::LibraryPathBesideProgram();
    EXPECT_TRUE(beside.is_absolute()) << beside;
    ASSERT_FALSE(std::filesystem::exists(beside));
    char pattern[] = "/tmp/bexil-cwd-XXXXXX";
    // mkdtemp writes the real name over the X's, so the pattern must be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path working = pattern;
    // A library that does load, under the expected name, so a result of 1 below can't come from a
    // bad file.
    std::filesystem::copy_file(StubPath("stub_complete"), working / ProgrammerLibrary::LibraryFileName());
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(working);

    ProgrammerLibrary library;
    EXPECT_EQ(library.Load(), 1);
    EXPECT_EQ(library.LoadFile(ProgrammerLibrary::LibraryFileName()), 1);
    EXPECT_EQ(library.LoadFile("./" + ProgrammerLibrary::LibraryFileName()), 1);

    // Reached even when a check above fails, since EXPECT does not leave the test as ASSERT would.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(working);
}

TEST(LibraryBinding, LibraryFileNameIsThePlatformsNameForBexil) {
#ifdef _WIN32
    EXPECT_EQ(ProgrammerLibrary::LibraryFileName(), "bexil.dll");
#else
    EXPECT_EQ(ProgrammerLibrary::LibraryFileName(), "libbexil.so");
#endif
}
