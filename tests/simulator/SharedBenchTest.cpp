// Programs sharing one bench: the image file is each chip's one truth, read
// when a box is opened and written back when it is closed; image files are
// checked before a byte of them is read; the box locks live in a private folder.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "SimulatorFixture.h"

namespace {

// Runs body in a process of its own (a second program on the bench) and
// expects it to end well.
template <typename Body>
void InAnotherProgram(Body body) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program failed";
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void WriteByte24LC02(int address, int value) {
    QOpenProg(SERIAL_24LC02);
    ASSERT_EQ(AGetBlocking(), Answer::OPEN_OK);
    QPoweronVdd(20000, 3300);
    QI2CStart(1);
    for (int byte : {0xA0, address, value}) QI2CWriteByte(byte);
    QI2CStop();
    QDelay(5000);
    QCloseProg();
    Drain();
}

class SharedBenchTest : public SimulatorTest {
  protected:
    void SetUp() override { WriteStandardBench(); }
};

TEST_F(SharedBenchTest, TwoProgramsSeeEachOthersWritesAndNeverWriteBackStaleData) {
    // This program has read the bench (and, before, the images) already.
    int32_t serials[4];
    int32_t count = 0;
    AGetProgList(serials, 4, &count);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(Read24LC02(), eeprom24);

    InAnotherProgram([] { WriteByte24LC02(0, 0x11); });
    EXPECT_EQ(bench.ReadImage("24lc02.bin")[0], 0x11);

    std::vector<uint8_t> expected = eeprom24;
    expected[0] = 0x11;
    EXPECT_EQ(Read24LC02(), expected) << "the other program's byte";
    WriteByte24LC02(1, 0x22);
    expected[1] = 0x22;
    EXPECT_EQ(bench.ReadImage("24lc02.bin"), expected) << "both programs' bytes";

    InAnotherProgram([&] { EXPECT_EQ(Read24LC02(), expected); });
}

TEST_F(SharedBenchTest, AnImageSpoiledBetweenSessionsKeepsTheBoxClosed) {
    EXPECT_EQ(Read24LC02(), eeprom24);
    std::filesystem::remove(bench.File("24lc02.bin"));
    ASSERT_EQ(mkfifo(bench.File("24lc02.bin").c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    QOpenProg(SERIAL_24LC02);
    EXPECT_EQ(AGetBlocking(), Answer::OPEN_CANNOTOPEN)
        << "answered at once, the FIFO never opened for reading";
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error, "bexil: box 00A1B2: cannot read image '" + bench.File("24lc02.bin") +
                         "': Not a regular file\n");
    std::filesystem::remove(bench.File("24lc02.bin"));
    bench.WriteImage("24lc02.bin", Pattern(256, 9));
    EXPECT_EQ(Read24LC02(), Pattern(256, 9));
}

TEST_F(SharedBenchTest, AProgramKilledWhileWritingBackLeavesNoTemporaryAfterTheNextWrite) {
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(progress[0]);
        for (unsigned seed = 10;; ++seed) {
            Write24LC02(Pattern(256, seed));
            if (write(progress[1], "w", 1) != 1) _exit(1);
        }
    }
    close(progress[1]);
    char mark = 0;
    for (int i = 0; i < 5; ++i) ASSERT_EQ(read(progress[0], &mark, 1), 1);
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    close(progress[0]);
    EXPECT_EQ(bench.ReadImage("24lc02.bin").size(), 256u) << "the old image or a whole new one";

    // Without an abandoned temporary to clean up the test would show nothing:
    // leave one as a killed writer would, then write.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    bench.WriteImage(".24lc02.bin.part-" + std::to_string(ended) + "-Xy12Zq", Pattern(100, 1));
    Write24LC02(Pattern(256, 5));
    EXPECT_EQ(bench.ReadImage("24lc02.bin"), Pattern(256, 5));
    EXPECT_EQ(Names(bench.Path()),
              (std::vector<std::string>{"24lc02.bin", "93lc46b.bin", "bench.ini", "m25p80.bin"}));
}

// The user's runtime folder holds the locks when it is private; a lock
// folder or lock file that is not this user's own keeps every box closed.
class LockFolderTest : public SharedBenchTest {
  protected:
    void SetUp() override {
        SharedBenchTest::SetUp();
        ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    }
    void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

    // Opens the box expecting a refusal with a line on standard error.
    void ExpectRefused(const std::string& why) {
        testing::internal::CaptureStderr();
        QOpenProg(SERIAL_24LC02);
        EXPECT_EQ(AGetBlocking(), Answer::OPEN_CANNOTOPEN);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }

    BenchFolder runtime;
    std::string locks = runtime.File("bexil-locks");
};

TEST_F(LockFolderTest, LocksLiveInThePrivateRuntimeFolder) {
    Open(SERIAL_24LC02);
    Close();
    struct stat status {};
    ASSERT_EQ(lstat(locks.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(Names(locks).size(), 1u);

    // A lock file that is a link is never followed.
    const std::string lock = locks + "/" + Names(locks)[0];
    std::filesystem::remove(lock);
    std::filesystem::create_symlink(bench.File("bench.ini"), lock);
    const std::vector<uint8_t> benchText = bench.ReadImage("bench.ini");
    ExpectRefused("Too many levels of symbolic links");
    EXPECT_EQ(bench.ReadImage("bench.ini"), benchText);
}

TEST_F(LockFolderTest, ALockFolderOthersCouldEnterIsRefused) {
    BenchFolder elsewhere;
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"open to all",
         [&] {
             ASSERT_EQ(mkdir(locks.c_str(), 0700), 0);
             ASSERT_EQ(chmod(locks.c_str(), 0777), 0);
         }},
        {"a link to a folder", [&] { std::filesystem::create_symlink(elsewhere.Path(), locks); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(locks);
        c.make();
        ExpectRefused("the lock folder '" + locks + "' is not a private folder of this user");
    }
    EXPECT_TRUE(Names(elsewhere.Path()).empty());
}

TEST_F(LockFolderTest, ARuntimeFolderOthersCouldEnterIsPassedOver) {
    ASSERT_EQ(chmod(runtime.Path().c_str(), 0777), 0);
    Open(SERIAL_24LC02);
    Close();
    EXPECT_FALSE(std::filesystem::exists(locks));
}

}  // namespace
