// The configuration file as the programmer reads and writes it: a line it
// cannot read is reported on standard error, never in a box; a file of absurd
// size is neither read nor replaced; a link is written through to its file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "ConfigStore.h"
#include "TempFolder.h"
#include "WxTestHarness.h"

namespace {
ino_t Inode(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_ino;
}
}  // namespace

TEST(ConfigStore, AnUnreadableLineKeepsItsDefaultsAndIsReportedOnStandardError) {
    TempHome home;
    const std::string path = home.File(".bexil_programmer");
    WriteWholeFile(path, "[Main]\nWidth=900\nthis line has no equals sign\nHeight=600\n");
    LogCapture log;  // what would reach the program's log, which shows errors in a box
    testing::internal::CaptureStderr();
    {
        ConfigStore store;
        EXPECT_EQ(store.ReadLong("/Main/Width", 1024), 900);
        EXPECT_EQ(store.ReadLong("/Main/Height", 768), 600);
    }
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_NE(error.find("line 3: '=' expected"), std::string::npos) << error;
    EXPECT_EQ(ReadWholeFile(path), "[Main]\nWidth=900\nthis line has no equals sign\nHeight=600\n")
        << "nothing changed, nothing written";

    // A file with a line it cannot read is the user's to mend: never rewritten.
    testing::internal::CaptureStderr();
    {
        ConfigStore store;
        store.Write("/Main/Width", 800L);
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is left as it is"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(path), "[Main]\nWidth=900\nthis line has no equals sign\nHeight=600\n");
}

// Files that crashed the toolkit's writer or grew past what the next start
// reads: never read into the store, never written larger than the limit.
TEST(ConfigStore, NoFileCrashesTheWriterOrGrowsPastTheLimit) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    std::string nested = "[";
    for (int i = 0; i < 300000; ++i) nested += "/a";
    nested += "]\nkey=1\n";
    std::string junk;
    while (junk.size() < ConfigStore::largestFile - 2000) junk += std::string(1000, 'j') + "\n";
    const std::string nearTheLimit = "[Main]\n" + std::string(ConfigStore::largestFile - 20, '#') + "\n";
    const std::vector<Case> cases = {
        {"groups within groups", nested, "has a group within a group at line 1"},
        {"a key within a group within a group", "[Main]\nWidth=900\nx/y=1\n", "at line 3"},
        {"junk", junk, "is left as it is"},
        {"comments just below the limit", nearTheLimit, "more than a configuration (1048576 at most)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const std::string path = home.File(".bexil_programmer");
        WriteWholeFile(path, c.text);
        testing::internal::CaptureStderr();
        {
            ConfigStore store;
            for (int i = 0; i < 50; ++i)
                store.Write(wxString::Format("/Main/Key%d", i), "a value of some length");
        }
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find(c.message), std::string::npos) << error.substr(0, 2000);
        EXPECT_TRUE(ReadWholeFile(path) == c.text) << "left as it is";
    }
}

TEST(ConfigStore, AFileOfAbsurdSizeIsNeitherReadNorReplaced) {
    TempHome home;
    const std::string path = home.File(".bexil_programmer");
    std::string huge = "[Main]\nWidth=900\n";
    huge += std::string(10 << 20, '#');
    WriteWholeFile(path, huge);
    testing::internal::CaptureStderr();
    {
        ConfigStore store;
        EXPECT_EQ(store.ReadLong("/Main/Width", 1024), 1024);
        store.Write("/Main/Width", 800L);
    }
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("has 10485777 bytes"), std::string::npos) << error;
    EXPECT_TRUE(ReadWholeFile(path) == huge);
}

TEST(ConfigStore, ALinkIsWrittenThroughToItsFile) {
    TempHome home;
    const std::string link = home.File(".bexil_programmer");
    std::filesystem::create_directory(home.File("dotfiles"));
    WriteWholeFile(home.File("dotfiles/bexil"), "[Main]\nWidth=900\n");
    chmod(home.File("dotfiles/bexil").c_str(), 0600);
    std::filesystem::create_symlink("dotfiles/bexil", link);
    {
        ConfigStore store;
        EXPECT_EQ(store.ReadLong("/Main/Width", 1024), 900);
        store.Write("/Main/Width", 800L);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(home.File("dotfiles/bexil")), "[Main]\nWidth=800\n");
    struct stat status {};
    ASSERT_EQ(stat(home.File("dotfiles/bexil").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // Unchanged values leave the file as it is.
    const ino_t before = Inode(link);
    { ConfigStore store; }
    EXPECT_EQ(Inode(link), before);
}

TEST(ConfigStore, ALinkToADeviceIsNeitherReadNorReplaced) {
    TempHome home;
    const std::string link = home.File(".bexil_programmer");
    std::filesystem::create_symlink("/dev/zero", link);
    testing::internal::CaptureStderr();
    {
        ConfigStore store;
        EXPECT_EQ(store.ReadLong("/Main/Width", 1024), 1024);
        store.Write("/Main/Width", 800L);
    }
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find("Not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "/dev/zero");
}
