// Files written whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "AtomicFile.h"
#include "TempFolder.h"

namespace {
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST(AtomicFile, ReplacesTheFileWholeKeepingItsPermissionsAndLinks) {
    TempFolder folder;
    const std::string path = folder.File("image.bin");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, {1, 2, 3}, error)) << error;
    EXPECT_EQ(ReadWholeFile(path), std::string("\x01\x02\x03"));

    chmod(path.c_str(), 0640);
    std::filesystem::create_symlink("image.bin", folder.File("link.bin"));
    ASSERT_TRUE(WriteFileAtomically(folder.File("link.bin"), {4, 5}, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.bin")));
    EXPECT_EQ(ReadWholeFile(path), std::string("\x04\x05"));
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"image.bin", "link.bin"}));
}

TEST(AtomicFile, AFailureLeavesNothingBehind) {
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(folder.File("no/folder/image.bin"), {1}, error));
    EXPECT_EQ(error, "No such file or directory");
    // A folder in the file's place cannot be replaced by it.
    std::filesystem::create_directory(folder.File("taken"));
    EXPECT_FALSE(WriteFileAtomically(folder.File("taken"), {1}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"taken"});
}
