// Files written whole or not at all, and never through what another user
// planted in a shared folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "AnotherUser.h"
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

// A name as long as a folder entry may be is written too, though its
// temporary's name is cut short.
TEST(AtomicFile, ANameOfAnyLengthIsWritten) {
    TempFolder folder;
    for (const std::size_t length : {std::size_t{230}, std::size_t{236}, std::size_t{255}}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(folder.File(name), {1, 2}, error)) << error;
        ASSERT_TRUE(WriteFileAtomically(folder.File(name), {3}, error)) << error;
        EXPECT_EQ(ReadWholeFile(folder.File(name)), "\x03");
        EXPECT_EQ(Names(folder.Path()), std::vector<std::string>{name});
        std::filesystem::remove(folder.File(name));
    }
}

// In a sticky folder everybody may write to, what another user planted is
// never taken: not a link (to a file of ours or to a new name in a folder of
// ours), not a file of theirs, not a name they took while we wrote. What is
// ours, or the folder owner's, is.
TEST(AtomicFile, WhatAnotherUserPlantsInASharedFolderIsNeverTaken) {
    if (!CanActAsAnotherUser()) GTEST_SKIP() << WHY_NO_OTHER_USER;
    TempFolder shared, own;
    ASSERT_EQ(chmod(shared.Path().c_str(), 01777), 0);
    ASSERT_EQ(chmod(own.Path().c_str(), 0700), 0);
    WriteWholeFile(own.File("secret.bin"), "secret");
    ASSERT_EQ(chmod(own.File("secret.bin").c_str(), 0600), 0);
    ASSERT_TRUE(AsAnotherUser([&] {
        return symlink(own.File("secret.bin").c_str(), shared.File("dump.bin").c_str()) == 0 &&
               symlink(own.File("made.bin").c_str(), shared.File("new.bin").c_str()) == 0 &&
               (WriteWholeFile(shared.File("theirs.bin"), "theirs"), true);
    }));

    struct Case {
        std::string name, reason;
    };
    const std::vector<Case> cases = {
        {"dump.bin", "Not following a symbolic link of another user in a shared folder"},
        {"new.bin", "Not following a symbolic link of another user in a shared folder"},
        {"theirs.bin", "Not replacing a file of another user in a shared folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(shared.File(c.name), {'x'}, error));
        EXPECT_EQ(error, c.reason);
    }
    EXPECT_EQ(ReadWholeFile(own.File("secret.bin")), "secret");
    EXPECT_FALSE(std::filesystem::exists(own.File("made.bin")));
    EXPECT_EQ(ReadWholeFile(shared.File("theirs.bin")), "theirs");

    // A name free when the write began and taken before it ended.
    FileTarget target;
    std::string error, temporary;
    ASSERT_TRUE(ResolveTarget(shared.File("late.bin"), Links::FOLLOW, target, error)) << error;
    EXPECT_FALSE(target.exists);
    const int fd = CreateTemporaryBeside(target, temporary, error);
    ASSERT_GE(fd, 0) << error;
    close(fd);
    ASSERT_TRUE(AsAnotherUser([&] { return WriteWholeFile(shared.File("late.bin"), "theirs"), true; }));
    EXPECT_FALSE(PutInPlace(temporary, target, error));
    EXPECT_EQ(error, "File exists");
    unlink(temporary.c_str());
    EXPECT_EQ(ReadWholeFile(shared.File("late.bin")), "theirs");

    // Our own link, and a new name, are written as anywhere else.
    std::filesystem::create_symlink(own.File("mine.bin"), shared.File("mine-link.bin"));
    ASSERT_TRUE(WriteFileAtomically(shared.File("mine-link.bin"), {'m'}, error)) << error;
    EXPECT_EQ(ReadWholeFile(own.File("mine.bin")), "m");
    ASSERT_TRUE(WriteFileAtomically(shared.File("fresh.bin"), {'f'}, error)) << error;
    EXPECT_EQ(ReadWholeFile(shared.File("fresh.bin")), "f");
    EXPECT_EQ(Names(shared.Path()), (std::vector<std::string>{"dump.bin", "fresh.bin", "late.bin",
                                                              "mine-link.bin", "new.bin", "theirs.bin"}));
}
