// Files written whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "AtomicFile.h"
#include "SmallDisk.h"
#include "TempFolder.h"

namespace {
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<unsigned char> Bytes(std::size_t size, unsigned char seed) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 7);
    return bytes;
}

// The number of a process that has ended and been reaped.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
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
    // A link to a link in another folder, relative to where it lies.
    std::filesystem::create_directory(folder.File("sub"));
    std::filesystem::create_symlink("../link.bin", folder.File("sub/chain.bin"));
    ASSERT_TRUE(WriteFileAtomically(folder.File("sub/chain.bin"), {4, 5}, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link.bin")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("sub/chain.bin")));
    EXPECT_EQ(ReadWholeFile(path), std::string("\x04\x05"));
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"image.bin", "link.bin", "sub"}));
    EXPECT_EQ(Names(folder.File("sub")), std::vector<std::string>{"chain.bin"});

    // A dangling link gets its file.
    std::filesystem::create_symlink("made.bin", folder.File("dangling.bin"));
    ASSERT_TRUE(WriteFileAtomically(folder.File("dangling.bin"), {6}, error)) << error;
    EXPECT_EQ(ReadWholeFile(folder.File("made.bin")), "\x06");
}

TEST(AtomicFile, AFailureLeavesTheOldFileAndNothingElse) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("taken"));
    std::filesystem::create_symlink("/dev/zero", folder.File("zero.bin"));
    std::filesystem::create_symlink("loop.bin", folder.File("loop.bin"));
    const std::string fifo = folder.File("fifo.bin");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, reason;
    };
    const std::vector<Case> cases = {
        {folder.File("no/folder/image.bin"), "No such file or directory"},
        {folder.File("taken"), "Is a directory"},
        // Never a device in place of a file, also not through a link.
        {folder.File("zero.bin"), "Not a regular file"},
        {fifo, "Not a regular file"},
        {"/dev/full", "Not a regular file"},
        {folder.File("loop.bin"), "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.path, {1}, error));
        EXPECT_EQ(error, c.reason);
    }
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"fifo.bin", "loop.bin", "taken", "zero.bin"}));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("zero.bin")));

    // A folder that cannot be written to (root may write anywhere).
    if (geteuid() != 0) {
        TempFolder locked;
        WriteWholeFile(locked.File("old.bin"), "old");
        chmod(locked.Path().c_str(), 0500);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(locked.File("old.bin"), {1}, error));
        EXPECT_EQ(error, "Permission denied");
        chmod(locked.Path().c_str(), 0700);
        EXPECT_EQ(ReadWholeFile(locked.File("old.bin")), "old");
    }
}

TEST(AtomicFile, AFullDiskKeepsTheOldFileByteForByte) {
    SmallDisk disk(64);
    if (!disk.Available()) GTEST_SKIP() << disk.Why();
    const std::string path = disk.File("image.bin");
    const std::vector<unsigned char> old = Bytes(40500, 3);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, old, error)) << error;
    // Room for a small file, none for one as large as the old one.
    disk.FillLeaving(8192);
    for (std::size_t size : {std::size_t{40500}, std::size_t{65536}, std::size_t{1} << 20}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(WriteFileAtomically(path, Bytes(size, 9), error));
        EXPECT_EQ(error, "No space left on device");
        const std::string kept = ReadWholeFile(path);
        EXPECT_TRUE(kept == std::string(old.begin(), old.end()));
        EXPECT_EQ(Names(disk.Path()), (std::vector<std::string>{".filler", "image.bin"}));
    }
    // What fits is written.
    ASSERT_TRUE(WriteFileAtomically(path, Bytes(100, 1), error)) << error;
    EXPECT_EQ(std::filesystem::file_size(path), 100u);
}

TEST(AtomicFile, TemporariesOfEndedProgramsAreRemovedAtTheNextWrite) {
    TempFolder folder;
    const std::string path = folder.File("image.bin");
    const std::string ended = ".image.bin.part-" + std::to_string(EndedProcess()) + "-";
    const std::string running = ".image.bin.part-" + std::to_string(getppid()) + "-";
    // Left behind by a killed writer: removed. A running writer's, another
    // file's, and names that only look alike: kept.
    const std::vector<std::string> removed = {ended + "Ab12Cd", ended + "zzzzzz"};
    const std::vector<std::string> kept = {running + "Ab12Cd",
                                           ".other.bin.part-" + ended.substr(16) + "Ab12Cd",
                                           ended + "toolong", ".image.bin.part-x-Ab12Cd", "image.bin.Ab12Cd"};
    for (const auto& name : removed) WriteWholeFile(folder.File(name), "half");
    for (const auto& name : kept) WriteWholeFile(folder.File(name), "half");
    // Also kept: a folder of that name.
    std::filesystem::create_directory(folder.File(ended + "folder"));
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, {1}, error)) << error;
    std::vector<std::string> expected = kept;
    expected.push_back("image.bin");
    expected.push_back(ended + "folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(folder.Path()), expected);
}

TEST(AtomicFile, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
    TempFolder folder;
    const std::string path = folder.File("image.bin");
    const std::vector<unsigned char> old = Bytes(1 << 20, 1), replacement = Bytes(1 << 20, 2);
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, old, error)) << error;
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        close(pipeEnds[0]);
        std::string childError;
        for (;;) {
            WriteFileAtomically(path, replacement, childError);
            WriteFileAtomically(path, old, childError);
            if (write(pipeEnds[1], "w", 1) != 1) _exit(1);
        }
    }
    close(pipeEnds[1]);
    // Killed once it has written a few times, at whatever step it is in.
    char mark = 0;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(read(pipeEnds[0], &mark, 1), 1);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    close(pipeEnds[0]);
    const std::string now = ReadWholeFile(path);
    EXPECT_TRUE(now == std::string(old.begin(), old.end()) ||
                now == std::string(replacement.begin(), replacement.end()));
    ASSERT_TRUE(WriteFileAtomically(path, {7}, error)) << error;
    EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{"image.bin"});
}
