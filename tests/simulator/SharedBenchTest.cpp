// Programs sharing one bench: the image file is each chip's one truth, read
// when a box is opened and written back when it is closed; image files are
// checked before a byte of them is read; the image file itself is locked
// while its box is open.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "AnotherUser.h"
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

// One program, in a process of its own, on a bench of its own making: the
// environment it runs in (a variable of no value is unset).
struct Environment {
    std::vector<std::pair<std::string, std::optional<std::string>>> variables;
    void Apply() const {
        for (const auto& [name, value] : variables) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
};

// A program that opens a box and holds it until Release(); OPEN_OK or not.
class Holder {
  public:
    Holder(const Environment& environment, int32_t serial, bool asAnotherUser = false) {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0) return;
        pid = fork();
        if (pid == 0) {
            if (asAnotherUser && !BecomeAnotherUser()) _exit(2);
            environment.Apply();
            QOpenProg(serial);
            const AnswerCode answer = AGetBlocking();
            if (write(toParent[1], &answer, sizeof answer) != sizeof answer) _exit(1);
            char mark = 0;
            if (read(toChild[0], &mark, 1) != 1) _exit(1);
            QCloseProg();
            const AnswerCode closed = AGetBlocking();
            _exit(write(toParent[1], &closed, sizeof closed) == sizeof closed ? 0 : 1);
        }
        close(toChild[0]);
        close(toParent[1]);
        go = toChild[1];
        answers = toParent[0];
        if (read(answers, &opened, sizeof opened) != sizeof opened) opened = 0;
    }
    ~Holder() { Release(); }
    // Closes the box; its close answer.
    AnswerCode Release() {
        if (pid <= 0) return 0;
        AnswerCode closed = 0;
        if (write(go, "x", 1) != 1 || read(answers, &closed, sizeof closed) != sizeof closed) closed = 0;
        waitpid(pid, nullptr, 0);
        close(go);
        close(answers);
        pid = -1;
        return closed;
    }
    AnswerCode opened = 0;

  private:
    pid_t pid = -1;
    int go = -1, answers = -1;
};

// Two programs on one chip image exclude each other however each names the
// image and whatever their environment: the second is told the box is busy,
// and gets it once the first has let go.
TEST(ImageLockTest, TwoProgramsOnOneImageExcludeEachOtherHoweverTheyNameIt) {
    BenchFolder bench, other, runtime, data;
    ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
    bench.WriteImage("chip.bin", Pattern(256, 1));
    bench.WriteBench("[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n");
    const std::string first = bench.File("bench.ini");
    std::filesystem::create_symlink(bench.Path(), other.File("linked"));
    auto otherBench = [&](const std::string& name, const std::string& image) {
        const std::string path = other.File(name);
        std::ofstream(path) << "[box 000001]\nchip = 24LC02\nimage = " << image << "\n";
        return path;
    };
    const std::string byPath = otherBench("absolute.ini", bench.File("chip.bin"));
    const std::string byLink = otherBench("linked.ini", "linked/./chip.bin");
    // The default bench's images, with the data folder spelt two ways.
    std::filesystem::create_symlink(data.Path(), other.File("data"));

    struct Case {
        const char* name;
        Environment holder, second;
        int32_t holderSerial, secondSerial;
    };
    const std::vector<Case> cases = {
        {"one with a runtime folder, one without",
         {{{"BEXIL_BENCH", first}, {"XDG_RUNTIME_DIR", runtime.Path()}}},
         {{{"BEXIL_BENCH", first}, {"XDG_RUNTIME_DIR", std::nullopt}}},
         0xA1B2,
         0xA1B2},
        {"two bench files, one naming the image by its full path",
         {{{"BEXIL_BENCH", first}}},
         {{{"BEXIL_BENCH", byPath}}},
         0xA1B2,
         1},
        {"two bench files, one naming it through a linked folder",
         {{{"BEXIL_BENCH", byLink}}},
         {{{"BEXIL_BENCH", first}}},
         1,
         0xA1B2},
        {"the default bench, its data folder with a trailing slash and through a link",
         {{{"BEXIL_BENCH", std::nullopt}, {"XDG_DATA_HOME", data.Path() + "/"}}},
         {{{"BEXIL_BENCH", std::nullopt}, {"XDG_DATA_HOME", other.File("data")}}},
         0x24C002,
         0x24C002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Holder holder(c.holder, c.holderSerial);
        ASSERT_EQ(holder.opened, Answer::OPEN_OK);
        Holder second(c.second, c.secondSerial);
        EXPECT_EQ(second.opened, Answer::OPEN_CANNOTOPEN);
        second.Release();
        EXPECT_EQ(holder.Release(), Answer::CLOSE_OK);
        Holder after(c.second, c.secondSerial);
        EXPECT_EQ(after.opened, Answer::OPEN_OK) << "free once the first has closed the box";
    }
}

// Nothing another local user makes can keep a box closed: not lock folders
// where older versions kept their locks, not a session on our image that
// they may only read (they are told nothing is written back).
TEST(ImageLockTest, AnotherUserCannotKeepTheBoxClosed) {
    if (!CanActAsAnotherUser()) GTEST_SKIP() << WHY_NO_OTHER_USER;
    BenchFolder bench, runtime;
    ASSERT_EQ(chmod(bench.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    bench.WriteImage("chip.bin", Pattern(256, 1));
    ASSERT_EQ(chmod(bench.File("chip.bin").c_str(), 0644), 0);
    bench.WriteBench("[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n");
    ASSERT_EQ(chmod(bench.File("bench.ini").c_str(), 0644), 0);
    const uid_t other = AnotherUserId();
    const std::string shared = "/tmp/bexil-locks-" + std::to_string(geteuid());
    const bool madeShared = mkdir(shared.c_str(), 0700) == 0;
    if (madeShared) {
        ASSERT_EQ(chown(shared.c_str(), other, other), 0);
    }
    ASSERT_EQ(mkdir(runtime.File("bexil-locks").c_str(), 0700), 0);
    ASSERT_EQ(chown(runtime.File("bexil-locks").c_str(), other, other), 0);

    Holder theirs(Environment{}, 0xA1B2, true);
    ASSERT_EQ(theirs.opened, Answer::OPEN_OK) << "they may read the chip";
    Write24LC02(Pattern(256, 2));
    EXPECT_EQ(bench.ReadImage("chip.bin"), Pattern(256, 2));
    EXPECT_EQ(theirs.Release(), Answer::CLOSE_OK) << "they changed nothing";
    // What they wrote stays with them: the close says the chip could not keep it.
    EXPECT_TRUE(AsAnotherUser([] {
        QOpenProg(0xA1B2);
        if (AGetBlocking() != Answer::OPEN_OK) return false;
        QPoweronVdd(20000, 3300);
        QI2CStart(1);
        for (int byte : {0xA0, 0, 0x11}) QI2CWriteByte(byte);
        QI2CStop();
        QDelay(5000);
        Drain();
        QCloseProg();
        return AGetBlocking() == Answer::CLOSE_CANNOTCLOSE;
    }));
    EXPECT_EQ(bench.ReadImage("chip.bin"), Pattern(256, 2));
    if (madeShared) std::filesystem::remove(shared);
}

}  // namespace
