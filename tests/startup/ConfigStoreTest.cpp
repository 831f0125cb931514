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
