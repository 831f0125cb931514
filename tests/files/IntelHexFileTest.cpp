/*
 * Checks Intel HEX text in both directions. Images are formatted and compared with known records
 * and with the output of srec_cat, and the text is read back by objcopy, Python's intelhex and the
 * reader under test. Reading is exercised at three levels: a list of lines applied to an image, a
 * reader object fed one line at a time and then finished, and whole files. The reader is lenient,
 * so damaged records still load what they can while the problems are counted beside the bytes.
 * Most reading tests prefill the image with 0xEE, so a byte that no record wrote stands out.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <numeric>
#include <random>

#include "BinaryFile.h"
#include "IntelHexFile.h"
#include "TempFolder.h"

namespace {
// Values wrap after 255, so 256 bytes run once through 00 to FF.
std::vector<unsigned char> Counting(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

// The size is also the seed, so a given size yields the same bytes on every run and a failure can
// be repeated.
std::vector<unsigned char> Random(std::size_t size) {
    std::mt19937 generator(size);
    std::vector<unsigned char> bytes(size);
    for (auto& byte : bytes) byte = static_cast<unsigned char>(generator());
    return bytes;
}

// Splits at CR LF pairs only; a lone CR or LF stays inside its line. Text left after the last pair
// is reported as a failure but not returned, so a missing final line end cannot pass unnoticed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// ASSERT leaves only this helper, not the test that called it. After a failed command the test is
// marked failed and runs on, so later comparisons may fail as well.
void RunCommand(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::vector<unsigned char> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}
}  // namespace

TEST(IntelHexFormat, SmallImageHasSixteenRecordsAndNoAddressRecord) {
    const std::vector<std::string> lines = Lines(FormatIntelHex(Counting(256), {256}));
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines.front(), ":10000000000102030405060708090A0B0C0D0E0F78");
    EXPECT_EQ(lines.back(), ":00000001FF");
}

// The second argument gives the memory sizes in order. Two memories of 20 bytes become records of
// 16, 4, 16 and 4 bytes at 0000, 0010, 0014 and 0024: the record at 0010 stops at the memory's end
// instead of taking 12 bytes from the next one.
TEST(IntelHexFormat, MemoriesStartNewRecordsAndEmptyImageHasOnlyTheEnd) {
    EXPECT_EQ(FormatIntelHex({}, {}), ":00000001FF\r\n");
    const std::vector<std::string> lines = Lines(FormatIntelHex(Counting(40), {20, 20}));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].substr(0, 9), ":10000000");
    EXPECT_EQ(lines[1], ":0400100010111213A6");
    EXPECT_EQ(lines[2].substr(0, 9), ":10001400");
    EXPECT_EQ(lines[3].substr(0, 9), ":04002400");
}

// srec_cat writes the same record layout; its text must equal ours to the byte.
TEST(IntelHexFormat, OneMebibyteMatchesSrecCatAndLinearAddressRecords) {
    TempFolder folder;
    const std::vector<unsigned char> image = Random(1048576);
    std::string error;
    ASSERT_TRUE(WriteBinaryFile(folder.File("in.bin"), image, error)) << error;
    ASSERT_TRUE(WriteIntelHexFile(folder.File("ours.hex"), image, {image.size()}, error)) << error;
    RunCommand("srec_cat " + folder.File("in.bin") + " -binary -o " + folder.File("theirs.hex") +
               " -intel -Output_Block_Size=16 -enable=optional-address -CRLF");
    const std::string ours = ReadWholeFile(folder.File("ours.hex"));
    // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of text.
    EXPECT_TRUE(ours == ReadWholeFile(folder.File("theirs.hex")));

    const std::vector<std::string> lines = Lines(ours);
    // 1048576 / 16 = 65536 data records, 15 address records (one for each 64 KiB block after the
    // first) and the end record.
    EXPECT_EQ(lines.size(), 65536u + 15u + 1u);
    // The first 64 KiB take 4096 lines, indexes 0 to 4095. Each later block is one address record
    // and 4096 data records, so address record k is at index k x 4097 - 1, which is the 15 x 4097
    // - 1 below.
    EXPECT_EQ(lines[4096], ":020000040001F9");
    EXPECT_EQ(lines[4097].substr(0, 9), ":10000000");
    EXPECT_EQ(lines[15 * 4097 - 1], ":02000004000FEB");

    // And two other readers take our file back to the same bytes.
    RunCommand("objcopy -I ihex -O binary " + folder.File("ours.hex") + " " + folder.File("objcopy.bin"));
    RunCommand("/usr/bin/python3 -c \"from intelhex import IntelHex; IntelHex('" + folder.File("ours.hex") +
               "').tobinfile('" + folder.File("python.bin") + "')\"");
    EXPECT_TRUE(Bytes(ReadWholeFile(folder.File("objcopy.bin"))) == image);
    EXPECT_TRUE(Bytes(ReadWholeFile(folder.File("python.bin"))) == image);
}

TEST(IntelHexFormat, ReadsWhatObjcopyWritesWithSegmentRecords) {
    TempFolder folder;
    const std::vector<unsigned char> image = Random(200000);
    std::string error;
    ASSERT_TRUE(WriteBinaryFile(folder.File("in.bin"), image, error)) << error;
    RunCommand("objcopy -I binary -O ihex " + folder.File("in.bin") + " " + folder.File("objcopy.hex"));
    // Makes sure the file really holds type 02 records, without which the read below would not
    // test segment addressing.
    ASSERT_NE(ReadWholeFile(folder.File("objcopy.hex")).find(":02000002"), std::string::npos);
    std::vector<unsigned char> read(image.size());
    IntelHexSummary summary;
    ASSERT_TRUE(ReadIntelHexFile(folder.File("objcopy.hex"), read, summary, error)) << error;
    EXPECT_EQ(summary.problems.Count(), 0u) << summary.problems.first;
    EXPECT_TRUE(read == image);
}

struct LinesCase {
    const char* name;
    std::vector<std::string> lines;
    // Must exceed every address in expected, which is indexed unchecked. The segment and linear
    // cases need 0x10010 because their data lands just past 64 KiB.
    std::size_t imageSize;
    std::vector<std::pair<std::size_t, unsigned char>> expected;  // all other bytes stay 0xEE
};

// A segment record's value counts times 16 (1000 becomes 0x10000), a linear record's is the upper
// 16 bits (0001 becomes 0x10000, and with record address 0002 the byte lands at 0x10002). A bad
// high digit spoils only its nibble, so G1 reads as F1, while a bad low digit turns the whole byte
// into FF.
TEST(IntelHexFormat, ReaderRules) {
    const std::vector<LinesCase> cases = {
        {"lower-case digits", {":02000000ab12bb"}, 16, {{0, 0xAB}, {1, 0x12}}},
        {"wrong checksum still loads", {":0200040011220000"}, 16, {{4, 0x11}, {5, 0x22}}},
        {"blank before colon skipped", {" :0100000011EE"}, 16, {}},
        {"too short a line skipped", {":01000000"}, 16, {}},
        {"segment record", {":020000021000EC", ":0100000055AA"}, 0x10010, {{0x10000, 0x55}}},
        {"linear record", {":020000040001F9", ":0100020066AA"}, 0x10010, {{0x10002, 0x66}}},
        {"beyond the image dropped", {":0102000077AA", ":010000F088AA"}, 256, {}},
        {"nothing after the end record", {":0100000011EE", ":00000001FF", ":0100010022DC"}, 16, {{0, 0x11}}},
        {"later record wins", {":0100030011EB", ":0100030022DA"}, 16, {{3, 0x22}}},
        {"bad high digit gives nibble F", {":01000000G1AA"}, 16, {{0, 0xF1}}},
        {"bad low digit gives FF", {":010000001GAA"}, 16, {{0, 0xFF}}},
        {"other record types ignored",
         {":0400000300001000E9", ":020000050000F9", ":0300000411223322"},
         16,
         {}},
        {"count beyond the line", {":05000000AABB"}, 16, {{0, 0xAA}, {1, 0xBB}}},
        {"odd trailing character ignored", {":0100000033CCF"}, 16, {{0, 0x33}}},
    };
    for (const LinesCase& c : cases) {
        std::vector<unsigned char> image(c.imageSize, 0xEE);
        ApplyIntelHexLines(c.lines, image);
        std::vector<unsigned char> expected(c.imageSize, 0xEE);
        for (const auto& [address, value] : c.expected) expected[address] = value;
        EXPECT_TRUE(image == expected) << c.name;
    }
}

TEST(IntelHexFormat, ReaderFileFacts) {
    TempFolder folder;
    std::vector<unsigned char> image(16, 0xEE);
    IntelHexSummary summary;
    std::string error;
    EXPECT_FALSE(ReadIntelHexFile(folder.File("missing.hex"), image, summary, error));
    EXPECT_EQ(error, "No such file or directory");
    // A plain open of a FIFO for reading waits for a writer, and /dev/zero never ends, so both
    // must be refused rather than read.
    const std::string fifo = folder.File("fifo.hex");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ReadIntelHexFile(fifo, image, summary, error));
    EXPECT_EQ(error, "Not a regular file");
    EXPECT_FALSE(ReadIntelHexFile("/dev/zero", image, summary, error));
    EXPECT_EQ(error, "Not a regular file");

    WriteWholeFile(folder.File("empty.hex"), "");
    EXPECT_TRUE(ReadIntelHexFile(folder.File("empty.hex"), image, summary, error));
    EXPECT_EQ(summary.records, 0u);
    // Lone CR line ends, a byte-order mark and a file without an end record;
    // one checksum is wrong.
    WriteWholeFile(folder.File("cr.hex"), "\xEF\xBB\xBF:0100000011EE\r:0100010022DC\r\n:0100020033AA");
    // The third record has no line end at all and still counts. Its checksum should be CA (01 + 02
    // + 33 = 36), not AA, yet its byte loads. The read succeeds even without an end record.
    EXPECT_TRUE(ReadIntelHexFile(folder.File("cr.hex"), image, summary, error));
    EXPECT_EQ(image[0], 0x11);
    EXPECT_EQ(image[1], 0x22);
    EXPECT_EQ(image[2], 0x33);
    EXPECT_EQ(image[3], 0xEE);
    EXPECT_EQ(summary.records, 3u);
    EXPECT_EQ(summary.problems.wrongChecksums, 1u);
    EXPECT_TRUE(summary.problems.missingEnd);
}

// What is wrong in a file is counted, line by line, with the first problem
// and its line; the bytes still load as far as they go.
TEST(IntelHexFormat, ProblemsAreCountedWithTheFirstOne) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // Counted from 1, blank lines included; 0 means no problem. A missing end record is
        // reported one past the last line, so 3 for a file of two lines.
        std::size_t firstLine;
        const char* first;
        std::size_t count;
    };
    const char* const end = ":00000001FF";
    const std::vector<Case> cases = {
        {"clean, with start address records and a blank line",
         {":0100000011EE", "", ":0400000300001000E9", ":020000050000F9", end},
         0,
         "",
         0},
        {"trailing blanks are no problem", {":0100000011EE  ", end}, 0, "", 0},
        {"wrong checksum", {":0100000011EF", end}, 1, "the checksum is wrong", 1},
        {"shorter than its count",
         {":0100000011EE", ":05000100AABB9A", end},
         2,
         "the record is shorter than its byte count",
         1},
        {"not hexadecimal",
         {":01000000G1AA", end},
         1,
         "a character that is no hexadecimal digit, or an odd number of digits",
         1},
        {"unknown type", {":0100000611E8", end}, 1, "an unknown record type", 1},
        {"beyond the memory", {":0100100011DE", end}, 1, "data beyond the end of the memory", 1},
        {"leading blank", {" :0100000011EE", end}, 1, "not an Intel HEX record", 1},
        {"no end record", {":0100000011EE", ":0100010022DC"}, 3, "the file ends without an end record", 1},
        {"first of several",
         {":0100000011EE", ":0100010022DD", "junk", ":0100100011DE"},
         2,
         "the checksum is wrong",
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> image(16, 0xEE);
        IntelHexReader reader(image);
        for (const std::string& line : c.lines) reader.Line(line.data(), line.size());
        // Only here can the reader know that no end record came, so this follows the last line. In
        // the last case it adds the fourth problem to the wrong checksum, the junk line and the
        // byte at address 16 of a 16-byte image.
        reader.Finish();
        const IntelHexProblems& problems = reader.Problems();
        EXPECT_EQ(problems.firstLine, c.firstLine);
        EXPECT_EQ(problems.first, c.first);
        EXPECT_EQ(problems.Count(), c.count);
    }
}

// The two bytes at address 4 mark flags 4 and 5. The record at 0x10 lies just past the 16 bytes:
// it marks nothing, leaves the vector's size alone and is counted as one byte beyond.
TEST(IntelHexFormat, CoverageMarksTheBytesDataRecordsGave) {
    std::vector<unsigned char> image(16, 0);
    std::vector<bool> coverage(16, false);
    IntelHexReader reader(image, &coverage);
    for (const std::string line : {":020004001122C7", ":0100100011DE", ":00000001FF"})
        reader.Line(line.data(), line.size());
    std::vector<bool> expected(16, false);
    expected[4] = expected[5] = true;
    EXPECT_EQ(coverage, expected);
    EXPECT_EQ(reader.Problems().bytesBeyond, 1u);
}

TEST(IntelHexFormat, LinesLongerThanAnyRecordAreNotRecords) {
    TempFolder folder;
    // The longest record (255 data bytes) is 521 characters; 601 still pass.
    std::string longest = ":FF000000" + std::string(510, '4') + "00";
    // 11 + 600 = 611 characters. It begins like a valid record for address 1, so accepting it
    // would put 0x22 there.
    std::string tooLong = ":0100010022" + std::string(600, '0');
    WriteWholeFile(folder.File("long.hex"),
                   longest + "\r\n" + tooLong + "\n" + std::string(3000000, 'x') + "\n:0100030055A7\n");
    std::vector<unsigned char> image(16, 0xEE);
    IntelHexSummary summary;
    std::string error;
    ASSERT_TRUE(ReadIntelHexFile(folder.File("long.hex"), image, summary, error)) << error;
    // The longest record fills all 16 bytes with 0x44 and the rest of its 255 fall outside the
    // image. The short record after the 3000000 characters then overwrites byte 3, which shows
    // that reading picks up again at the next line.
    std::vector<unsigned char> expected(16, 0x44);
    expected[3] = 0x55;
    EXPECT_EQ(image, expected);
    EXPECT_EQ(summary.records, 2u);
}

TEST(IntelHexFormat, AHugeFileIsReadWithoutGrowing) {
    TempFolder folder;
    // 1 GiB of nothing around records: read through in one pass, holding one
    // chunk and one line; the holes of a sparse file are passed over. The
    // record that ends at a CR just before a hole is whole, the one after it
    // is found.
    const std::string path = folder.File("sparse.hex");
    WriteWholeFile(path, ":0100010022DC\r");
    ASSERT_EQ(truncate(path.c_str(), off_t{1} << 29), 0);
    {
        // The inner block closes the stream, so its text is in the file before the next truncate
        // extends it. The leading line feed ends the run of zeros, letting the record start a line
        // of its own.
        std::ofstream tail(path, std::ios::binary | std::ios::app);
        tail << "\n:0100020033CA\n";
    }
    ASSERT_EQ(truncate(path.c_str(), off_t{1} << 30), 0);
    {
        std::ofstream tail(path, std::ios::binary | std::ios::app);
        tail << "\n:0100000011EE\n";
    }
    // ru_maxrss is the peak of the whole process, so the difference shows growth past any earlier
    // peak. The 1 MiB image is allocated after this point and counts towards the 32 MiB limit.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    std::vector<unsigned char> image(1 << 20, 0xEE);
    IntelHexSummary summary;
    std::string error;
    ASSERT_TRUE(ReadIntelHexFile(path, image, summary, error)) << error;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(image[0], 0x11);
    EXPECT_EQ(image[1], 0x22);
    EXPECT_EQ(image[2], 0x33);
    EXPECT_EQ(summary.records, 3u);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << "kilobytes grown";
}
