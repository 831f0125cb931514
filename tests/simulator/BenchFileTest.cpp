// Reading the bench file, the default bench and writing chip images back.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "SimulatorFixture.h"

namespace {

// One faulty bench and the message it must cause. The name becomes part of the test's name, so it
// has to be unique and made of letters and digits.
struct BadBench {
    const char* name;
    const char* text;
    const char* message;  // part of the one line on standard error
};

class BadBenchTest : public SimulatorTest, public testing::WithParamInterface<BadBench> {};

// One fault anywhere rejects the whole file, not just the box it belongs to: in KeyForAnotherChip
// the second box has no fault, and still no box is listed. Every row gets the same set of odd
// files, whether its text uses them or not.
TEST_P(BadBenchTest, ListsNoBoxesAndSaysWhy) {
    // 100 bytes fit no 24LC02, which holds 256, so this image serves the row about a wrong size.
    bench.WriteImage("short.bin", std::vector<uint8_t>(100, 0));
    // Images that are no plain files: none of them may be read, or waited for.
    ASSERT_EQ(mkfifo(bench.File("fifo.bin").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", bench.File("zero.bin"));
    std::filesystem::create_directory(bench.File("folder.bin"));
    bench.WriteImage("huge.bin", {});
    // Extends the empty file to 2 GiB without writing any data. The cast matters because 2 << 30
    // does not fit an int; the result, 2147483648, is the size quoted in the expected message.
    ASSERT_EQ(truncate(bench.File("huge.bin").c_str(), off_t{2} << 30), 0);
    bench.WriteBench(GetParam().text);
    testing::internal::CaptureStderr();
    int32_t serials[4];
    // Starts at -1 so that a 0 afterwards shows the call has written it. The call itself returns 1
    // even when it lists nothing.
    int32_t count = -1;
    EXPECT_EQ(AGetProgList(serials, 4, &count), 1);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count, 0);
    EXPECT_NE(error.find(bench.File("bench.ini")), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    // Exactly one line end means one message: reading stops at the first fault or reports only
    // that one.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    // With -1 a box is opened without naming its serial, as the default bench test does with
    // success. Here the rejected file leaves none to open.
    QOpenProg(-1);
    EXPECT_EQ(AGetBlocking(), Answer::OPEN_NOTFOUND);
}

INSTANTIATE_TEST_SUITE_P(
    Benches, BadBenchTest,
    testing::Values(
        BadBench{"UnknownKey", "[box 1]\nchip = 24LC02\ncolour = red\n", "line 3: unknown key 'colour'"},
        BadBench{"UnknownChip", "[box 1]\nchip = 24C16\n", "line 2: unknown chip '24C16'"},
        BadBench{"BadSerial", "[box 1]\nchip = none\n[box XYZ]\n", "line 3: box serial 'XYZ'"},
        BadBench{"TwiceTheSameBox", "[box 1]\n[box 01]\n", "line 2: box 01 given twice"},
        BadBench{"KeyOutsideASection", "chip = 24LC02\n", "line 1: key 'chip' outside a section"},
        BadBench{"UnknownSection", "[boxes]\n", "line 1: unknown section [boxes]"},
        BadBench{"BadBoolean", "[bench]\nrealtime = maybe\n", "line 2: realtime must be true or false"},
        BadBench{"TemperatureOutOfRange", "[box 1]\nchip = DS18B20\ntemperature = 200\n", "line 3"},
        BadBench{"SupplyCeilingOutsideTheBoxRange", "[box 1]\nchip = 24LC02\nvdd_max_mv = 6000\n",
                 "line 3: vdd_max_mv must be 1800 to 5500"},
        BadBench{"KeyForAnotherChip", "[box 1]\nchip = 93LC46B\nwrite_protect = true\n[box 2]\n",
                 "line 1: write_protect applies to a 24LC I2C EEPROM or an SPI flash only"},
        BadBench{"OrgOnAPartWithoutTheOrgPin", "[box 1]\nchip = 93LC46B\norg = 8\n",
                 "line 1: org applies to a 93xx C part"},
        BadBench{"OrgOfAnotherWidth", "[box 1]\nchip = 93LC66C\norg = 12\n", "line 3: org must be 8 or 16"},
        BadBench{"FlashKeyForAnotherChip", "[box 1]\nchip = 24LC02\nerase_cycle_us = 5\n",
                 "line 1: status_register and erase_cycle_us apply to an SPI flash only"},
        BadBench{"StatusBitsTheBenchCannotSet", "[box 1]\nchip = M25P80\nstatus_register = 0x03\n",
                 "line 3: status_register must be"},
        BadBench{"StuckBitOutsideTheChip", "[box 1]\nchip = 24LC02\nstuck_bits = 300:1\n",
                 "line 1: stuck_bits address 300"},
        BadBench{"ImageOfTheWrongSize", "[box 1]\nchip = 24LC02\nimage = short.bin\n",
                 "short.bin' has 100 bytes, a 24LC02 holds 256"},
        BadBench{"HugeImage", "[box 1]\nchip = M25P80\nimage = huge.bin\n",
                 "huge.bin' has 2147483648 bytes, a M25P80 holds 1048576"},
        BadBench{"ImageIsAFifo", "[box 1]\nchip = 24LC02\nimage = fifo.bin\n",
                 "fifo.bin': Not a regular file"},
        BadBench{"ImageIsADevice", "[box 1]\nchip = 24LC02\nimage = zero.bin\n",
                 "zero.bin': Not a regular file"},
        BadBench{"ImageIsAFolder", "[box 1]\nchip = 93LC46B\nimage = folder.bin\n",
                 "folder.bin': Is a directory"},
        BadBench{"GoPressesFallingBack", "[box 1]\ngo_presses = 0.5, 3, 2\n",
                 "line 2: go_presses must be seconds, rising"},
        BadBench{"GoPressesNotSeconds", "[box 1]\ngo_presses = 1, soon\n", "line 2: go_presses must be"},
        BadBench{"GoPressesWithTheButtonHeld", "[box 1]\ngo_button = pressed\ngo_presses = 1\n",
                 "line 1: go_button = pressed holds the button down: no go_presses with it"},
        BadBench{"NoEqualsSign", "[box 1]\nchip\n", "line 2: expected"},
        // A trace is checked, never opened, when the bench is read.
        BadBench{"TraceIsAFifo", "[bench]\ntrace = fifo.bin\n", "fifo.bin': Not a regular file"},
        BadBench{"TraceIsADevice", "[bench]\ntrace = /dev/zero\n",
                 "line 2: cannot write trace '/dev/zero': Not a regular file"},
        BadBench{"TraceIsALink", "[bench]\ntrace = zero.bin\n", "zero.bin': Is a symbolic link"},
        BadBench{"TraceIsAFolder", "[bench]\ntrace = folder.bin\n", "folder.bin': Is a directory"}),
    [](const testing::TestParamInfo<BadBench>& param) { return param.param.name; });

// A bench file that is no regular file is never waited for or read for ever.
struct UnreadableBench {
    const char* name;
    // Relative names are completed with the bench folder by the test; a name that begins with a
    // slash is used as it stands.
    const char* path;  // in the bench folder unless absolute
    const char* reason;
};

class UnreadableBenchTest : public SimulatorTest, public testing::WithParamInterface<UnreadableBench> {};

// The whole error output is compared, not a part of it, so a second message or another wording
// fails. The name must appear as it was given in the environment variable.
TEST_P(UnreadableBenchTest, ListsNoBoxesAndNamesTheFile) {
    ASSERT_EQ(mkfifo(bench.File("fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_directory(bench.File("folder.ini"));
    bench.WriteImage("huge.ini", {});
    // The same 2 GiB as for the images, but a bench has its own limit of 1048576 bytes, and the
    // message names both numbers.
    ASSERT_EQ(truncate(bench.File("huge.ini").c_str(), off_t{2} << 30), 0);
    const std::string path = GetParam().path[0] == '/' ? GetParam().path : bench.File(GetParam().path);
    // Points the library straight at the odd file, in place of a bench written by the fixture. It
    // has to be set before the first call that reads the bench.
    setenv("BEXIL_BENCH", path.c_str(), 1);
    testing::internal::CaptureStderr();
    int32_t serials[4];
    int32_t count = -1;
    AGetProgList(serials, 4, &count);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count, 0);
    EXPECT_EQ(error, "bexil: cannot read bench file '" + path + "': " + GetParam().reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Benches, UnreadableBenchTest,
    testing::Values(UnreadableBench{"Missing", "/nonexistent/bench.ini", "No such file or directory"},
                    UnreadableBench{"Fifo", "fifo.ini", "Not a regular file"},
                    UnreadableBench{"Device", "/dev/zero", "Not a regular file"},
                    UnreadableBench{"Folder", "folder.ini", "Is a directory"},
                    UnreadableBench{"Huge", "huge.ini",
                                    "it has 2147483648 bytes, more than a bench (1048576 at most)"}),
    [](const testing::TestParamInfo<UnreadableBench>& param) { return param.param.name; });

class BenchImagesTest : public SimulatorTest {};

// An image named in the bench need not exist: the chip then reads as 256 bytes of 0xFF. The order
// matters, as the read comes first to show that it creates no file, and only the write may do so.
TEST_F(BenchImagesTest, MissingImageIsAnErasedChipAndAppearsOnlyWhenWritten) {
    bench.WriteBench("[box 00A1B2]\nchip = 24LC02\nimage = new.bin\n");
    EXPECT_EQ(Read24LC02(), std::vector<uint8_t>(256, 0xFF));
    EXPECT_FALSE(bench.Exists("new.bin")) << "reading changes nothing";
    Write24LC02(Pattern(256, 4));
    EXPECT_EQ(bench.ReadImage("new.bin"), Pattern(256, 4));
    // Looks through the folder for anything besides the bench and the image, such as a temporary
    // file left from writing the image.
    for (const auto& entry : std::filesystem::directory_iterator(bench.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "bench.ini" || name == "new.bin") << "left behind: " << name;
    }
}

TEST_F(BenchImagesTest, ImageIsWrittenBackWhenTheLibraryUnloadsWithoutAClose) {
    WriteStandardBench();
    // The library has to unload for this test, which happens at the end of a process. A child
    // therefore does the writing and ends, and the parent looks at the file it leaves.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QOpenProg(SERIAL_24LC02);
        QPoweronVdd(20000, 3300);
        QI2CStart(1);
        // 0xA0 addresses the chip for writing, 0x08 is the memory address, and the two data bytes
        // go to 8 and 9.
        for (int byte : {0xA0, 0x08, 0xDE, 0xAD}) QI2CWriteByte(byte);
        QI2CStop();
        // 5000 microseconds of virtual time, for the chip's write cycle after the stop condition.
        QDelay(5000);
        std::exit(0);  // no QCloseProg: the library's destructor writes the image
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Tells a normal end from a death by signal; after a crash the image would say nothing about
    // unloading.
    ASSERT_TRUE(WIFEXITED(status));
    const std::vector<uint8_t> image = bench.ReadImage("24lc02.bin");
    ASSERT_EQ(image.size(), 256u);
    EXPECT_EQ(image[8], 0xDE);
    EXPECT_EQ(image[9], 0xAD);
    // The byte behind the two written ones keeps its old value, so the image was updated and not
    // filled anew.
    EXPECT_EQ(image[10], eeprom24[10]);
}

// Without BEXIL_BENCH the library uses its built-in bench and keeps the images in a bexil folder
// below XDG_DATA_HOME. Both variables are set before the first call, so the user's real data
// folder is not touched.
TEST(DefaultBenchTest, FourBoxesWithRecognisableImagesInTheDataFolder) {
    BenchFolder data;
    unsetenv("BEXIL_BENCH");
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    int32_t serials[8];
    int32_t count = 0;
    AGetProgList(serials, 8, &count);
    // Only the first count entries are compared, in order; the rest of the array was never
    // written.
    EXPECT_EQ(std::vector<int32_t>(serials, serials + count),
              (std::vector<int32_t>{0x24C002, 0x93C46B, 0x25F080, 0x18B020}));
    const std::vector<uint8_t> eeprom = data.ReadImage("bexil/24LC02.bin");
    ASSERT_EQ(eeprom.size(), 256u);
    // The greeting is 22 characters long and stands at address 0, so a first read shows readable
    // text.
    EXPECT_EQ(std::string(eeprom.begin(), eeprom.begin() + 22), "Bexil simulated 24LC02");
    EXPECT_EQ(data.ReadImage("bexil/93LC46B.bin").size(), 128u);
    EXPECT_EQ(data.ReadImage("bexil/M25P80.bin").size(), 1u << 20);
    QOpenProg(-1);
    EXPECT_EQ(AGetBlocking(), Answer::OPEN_OK);
    // The variable is valid for the whole process and would otherwise still name this test's
    // folder in later tests.
    unsetenv("XDG_DATA_HOME");
}

// Real-time mode is for demonstrations: a command takes its virtual time on the
// wall clock even when the program sat idle before it (virtual time stands
// still between commands). Only a lower bound is checked.
TEST(RealtimeBenchTest, CommandTakesItsTimeAfterAnIdleMoment) {
    BenchFolder bench;
    bench.WriteBench("[bench]\nrealtime = true\n[box 1]\nchip = none\n");
    QOpenProg(1);
    ASSERT_EQ(AGetBlocking(), Answer::OPEN_OK);
    // The idle time is longer than the delay that follows. If the wall clock were compared with
    // the time since opening, 300 ms would already cover the 200 ms and the command would return
    // at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    // Delays are in microseconds, so this is 200 ms. The clock was read after the sleep, so the
    // idle time does not count towards it.
    QDelay(200000);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

}  // namespace
