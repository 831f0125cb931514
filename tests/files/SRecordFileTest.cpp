// S-record files: what we write, read back by srec_cat and objcopy; what
// they write, read by us; and what a damaged file reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <random>

#include "BinaryFile.h"
#include "SRecordFile.h"
#include "TempFolder.h"

namespace {
std::vector<unsigned char> Counting(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

// The caller picks the seed, and std::mt19937 gives one sequence for one seed, so a failing image
// can be made again.
std::vector<unsigned char> Random(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::vector<unsigned char> bytes(size);
    for (auto& byte : bytes) byte = static_cast<unsigned char>(generator());
    return bytes;
}

// Splits at CR LF alone. Each search resumes two characters past the last find, so start ends up
// equal to the text's size only if the text closes with CR LF; a bare LF stays inside its line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

// ASSERT_EQ needs a function returning void, and a failure ends this helper alone: the calling
// test runs on to its next line.
void RunCommand(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::vector<unsigned char> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Lines given to a reader as a file's lines are.
struct Read {
    // Filled with 0xEE before the lines are read, so a byte that no record gave can be told from
    // one loaded as 0.
    std::vector<unsigned char> image;
    std::vector<bool> coverage;
    RecordProblems problems;
    // Counts the header, count and termination records along with the data records.
    std::size_t records = 0;
};
// Runs the lines through one SRecordReader without a file. The reader fills image and coverage in
// place, while problems and records are kept in the reader and copied out only after Finish(),
// which adds the problem of a missing end.
Read ReadLines(const std::vector<std::string>& lines, std::size_t imageSize) {
    Read read{std::vector<unsigned char>(imageSize, 0xEE), std::vector<bool>(imageSize, false), {}, 0};
    SRecordReader reader(read.image, &read.coverage);
    for (const std::string& line : lines) reader.Line(line.data(), line.size());
    reader.Finish();
    read.problems = reader.Problems();
    read.records = reader.Records();
    return read;
}
}  // namespace

TEST(SRecordFormat, HeaderDataCountAndTerminationOfEachAddressWidth) {
    // A record's byte count covers address, data and checksum: 2 + 16 + 1 = 19 = 0x13 for S1, then
    // 0x14 and 0x15 with one and two address bytes more. The checksum is the one's complement of
    // the sum's low byte: for S1, 0x13 + 0x78 = 0x8B gives 0x74. Each width has its own
    // termination type: S9, S8 or S7.
    const struct {
        SRecordAddresses addresses;
        const char* firstData;
        const char* termination;
    } cases[] = {
        {SRecordAddresses::S1, "S1130000000102030405060708090A0B0C0D0E0F74", "S9030000FC"},
        {SRecordAddresses::S2, "S214000000000102030405060708090A0B0C0D0E0F73", "S804000000FB"},
        {SRecordAddresses::S3, "S31500000000000102030405060708090A0B0C0D0E0F72", "S70500000000FA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstData);
        const std::vector<std::string> lines =
            Lines(FormatSRecord(Counting(256), {256}, c.addresses, "24LC02"));
        ASSERT_EQ(lines.size(), 1u + 16u + 2u);
        // The header keeps a two-byte zero address whatever the data's width. Its count 9 is 2 + 6
        // letters + 1, and 32 34 4C 43 30 32 is 24LC02 in ASCII.
        EXPECT_EQ(lines[0], "S009000032344C4330329F");
        EXPECT_EQ(lines[1], c.firstData);
        for (std::size_t i = 1; i <= 16; ++i) EXPECT_EQ(lines[i].substr(0, 2), lines[1].substr(0, 2));
        // Holds the number of data records alone, 0x0010 = 16, without the header.
        EXPECT_EQ(lines[17], "S5030010EC");
        EXPECT_EQ(lines[18], c.termination);
    }
}

TEST(SRecordFormat, AddressesWidenOnlyWhereTheImageNeedsIt) {
    // An image of 0x10000 bytes ends at address 0xFFFF, which still fits two address bytes; one
    // byte more needs three. The same step comes again at 0x1000000. The width asked for is the
    // least that is given: 256 bytes with S2 stay S2.
    constexpr std::size_t k64 = 0x10000, m16 = 0x1000000;
    EXPECT_EQ(SRecordAddressesFor(0, SRecordAddresses::S1), SRecordAddresses::S1);
    EXPECT_EQ(SRecordAddressesFor(k64, SRecordAddresses::S1), SRecordAddresses::S1);
    EXPECT_EQ(SRecordAddressesFor(k64 + 1, SRecordAddresses::S1), SRecordAddresses::S2);
    EXPECT_EQ(SRecordAddressesFor(256, SRecordAddresses::S2), SRecordAddresses::S2);
    EXPECT_EQ(SRecordAddressesFor(m16, SRecordAddresses::S1), SRecordAddresses::S2);
    EXPECT_EQ(SRecordAddressesFor(m16 + 1, SRecordAddresses::S2), SRecordAddresses::S3);
    EXPECT_EQ(SRecordAddressesFor(1, SRecordAddresses::S3), SRecordAddresses::S3);
}

TEST(SRecordFormat, MemoriesStartNewRecordsAndNoMemoryLeavesHeaderCountAndEnd) {
    // The seven letters make the header's count 2 + 7 + 1 = 10 = 0x0A. The count record is written
    // even when it has to say 0.
    EXPECT_EQ(FormatSRecord({}, {}, SRecordAddresses::S1, "DS18B20"),
              "S00A00004453313842323051\r\nS5030000FC\r\nS9030000FC\r\n");
    const std::vector<std::string> lines =
        Lines(FormatSRecord(Counting(40), {20, 20}, SRecordAddresses::S1, ""));
    // Each 20-byte memory splits into 16 + 4, so four data records with header, count and
    // termination make seven lines. The second memory opens a new record at 20 = 0x14, though the
    // one before it holds only four bytes.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "S0030000FC");
    EXPECT_EQ(lines[2], "S107001010111213A2");
    EXPECT_EQ(lines[3], "S11300141415161718191A1B1C1D1E1F2021222320");
    EXPECT_EQ(lines[5], "S5030004F8");
}

// Our files, read by two other readers, give the image back to the byte; a
// 1 MiB image needs more than 65535 records (S6) and wider addresses than S1.
TEST(SRecordFormat, SrecCatAndObjcopyReadOurFilesToTheSameBytes) {
    TempFolder folder;
    // dataType is the width expected in the file, which can be wider than the one asked for: 1 MiB
    // with S1 comes out as S2, since its last address is 0xFFFFF. Its 65536 = 0x10000 data records
    // no longer fit the two count bytes of an S5, so an S6 with three carries the number.
    const struct {
        SRecordAddresses addresses;
        std::size_t size;
        const char* dataType;
        const char* countRecord;
        const char* termination;
    } cases[] = {
        {SRecordAddresses::S1, 256, "S1", "S5030010EC", "S9030000FC"},
        {SRecordAddresses::S2, 128, "S2", "S5030008F4", "S804000000FB"},
        {SRecordAddresses::S3, 256, "S3", "S5030010EC", "S70500000000FA"},
        {SRecordAddresses::S1, 1 << 20, "S2", "S604010000FA", "S804000000FB"},
        {SRecordAddresses::S3, 1 << 20, "S3", "S604010000FA", "S70500000000FA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dataType) + " " + std::to_string(c.size));
        const std::vector<unsigned char> image = Random(c.size, static_cast<unsigned>(c.size) + 3);
        const std::string ours = folder.File("ours.srec");
        std::string error;
        ASSERT_TRUE(WriteSRecordFile(ours, image, {c.size}, c.addresses, "M25P80", error)) << error;
        const std::vector<std::string> lines = Lines(ReadWholeFile(ours));
        // One record for 16 bytes, plus header, count and termination: 256 bytes give 19 lines, 1
        // MiB gives 65539.
        ASSERT_EQ(lines.size(), c.size / 16 + 3);
        EXPECT_EQ(lines[1].substr(0, 2), c.dataType);
        EXPECT_EQ(lines[lines.size() - 2], c.countRecord);
        EXPECT_EQ(lines.back(), c.termination);

        RunCommand("srec_cat " + ours + " -motorola -o " + folder.File("srec_cat.bin") + " -binary");
        RunCommand("objcopy -I srec -O binary " + ours + " " + folder.File("objcopy.bin"));
        EXPECT_TRUE(Bytes(ReadWholeFile(folder.File("srec_cat.bin"))) == image);
        EXPECT_TRUE(Bytes(ReadWholeFile(folder.File("objcopy.bin"))) == image);

        // Our own reader closes the circle: the file must load without a problem, with every byte
        // covered and every line counted as a record.
        std::vector<unsigned char> back(c.size);
        std::vector<bool> coverage(c.size, false);
        SRecordSummary summary;
        ASSERT_TRUE(ReadSRecordFile(ours, back, summary, error, &coverage)) << error;
        EXPECT_EQ(summary.problems.Count(), 0u) << summary.problems.first;
        EXPECT_EQ(summary.records, c.size / 16 + 3);
        EXPECT_TRUE(back == image);
        EXPECT_TRUE(coverage == std::vector<bool>(c.size, true));
    }
}

// What other tools write loads exactly, and covers only its own bytes.
TEST(SRecordFormat, FilesThatSrecCatAndObjcopyWriteLoadExactly) {
    TempFolder folder;
    const std::vector<unsigned char> data = Random(3000, 7);
    std::string error;
    ASSERT_TRUE(WriteBinaryFile(folder.File("data.bin"), data, error)) << error;
    const std::string in = folder.File("data.bin"), out = folder.File("theirs.srec");
    const struct {
        std::string command;
        // Where the tool puts the first byte of the data, and so where the image must hold it.
        std::size_t offset;
    } cases[] = {
        {"srec_cat " + in + " -binary -o " + out + " -motorola", 0},
        {"srec_cat " + in + " -binary -offset 0x100 -o " + out + " -motorola -address-length=2", 0x100},
        {"srec_cat " + in + " -binary -offset 0x10005 -o " + out + " -motorola -address-length=3", 0x10005},
        {"srec_cat " + in + " -binary -offset 0x20 -o " + out + " -motorola -address-length=4", 0x20},
        {"srec_cat " + in + " -binary -o " + out +
             " -motorola -disable=data-count -execution-start-address=0 -line-length=80",
         0},
        {"objcopy -I binary -O srec " + in + " " + out, 0},
        {"objcopy -I binary -O srec --srec-forceS3 --srec-len=64 " + in + " " + out, 0},
        {"objcopy -I binary -O srec --change-addresses 0x12345 " + in + " " + out, 0x12345},
    };
    // Room for the furthest case: 0x12345 + 3000 = 77565, below 0x20000 = 131072.
    constexpr std::size_t imageSize = 0x20000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // All the cases share one output path, so each file has to be read before the next command
        // replaces it.
        RunCommand(c.command);
        std::vector<unsigned char> image(imageSize, 0xEE);
        std::vector<bool> coverage(imageSize, false);
        SRecordSummary summary;
        ASSERT_TRUE(ReadSRecordFile(out, image, summary, error, &coverage)) << error;
        EXPECT_EQ(summary.problems.Count(), 0u)
            << "line " << summary.problems.firstLine << ": " << summary.problems.first;
        std::vector<unsigned char> expected(imageSize, 0xEE);
        std::copy(data.begin(), data.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.offset));
        // Random data may itself contain 0xEE, so the image alone cannot show whether such a byte
        // was written; the coverage can.
        std::vector<bool> expectedCoverage(imageSize, false);
        std::fill_n(expectedCoverage.begin() + static_cast<std::ptrdiff_t>(c.offset), data.size(), true);
        EXPECT_TRUE(image == expected);
        EXPECT_TRUE(coverage == expectedCoverage);
    }
}

TEST(SRecordFormat, ReaderRules) {
    // Widths may be mixed in one file: the S2 record loads at 0x10000 and the S3 record at 3. The
    // last case has no termination record, but a count record at the very end that agrees with its
    // two data records is enough to close the file.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::pair<std::size_t, unsigned char>> expected;  // all other bytes stay 0xEE
    } cases[] = {
        {"lower-case digits", {"S1050002ab123b", "S9030000FC"}, {{2, 0xAB}, {3, 0x12}}},
        {"mixed widths", {"S20501000055A4", "S306000000036690", "S9030000FC"}, {{0x10000, 0x55}, {3, 0x66}}},
        {"header and blank lines ignored",
         {"S00600004844521B", "", "S104000011EA  ", "S9030000FC"},
         {{0, 0x11}}},
        {"nothing after the termination", {"S104000011EA", "S804000000FB", "S104000122D8"}, {{0, 0x11}}},
        {"later record wins", {"S104000011EA", "S1040000FFFC", "S5030002FA"}, {{0, 0xFF}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadLines(c.lines, 0x10010);
        std::vector<unsigned char> expected(0x10010, 0xEE);
        for (const auto& [address, value] : c.expected) expected[address] = value;
        EXPECT_TRUE(read.image == expected);
        EXPECT_EQ(read.problems.Count(), 0u) << read.problems.first;
    }
}

// Each damaged file names its first problem and its line, and counts them
// all; a damaged data record still loads as far as it goes.
TEST(SRecordFormat, DamagedFilesReportTheirFirstProblem) {
    // Lines count from 1, and firstLine 0 with an empty text means no problem. A file without an
    // end reports the line after its last, so two lines give 3. A count record closes a file only
    // if no data follow it: with one more data record behind it, three lines give 4. The last case
    // counts three problems: EB where EA is right, address 0x0100 = 256 just past the image, and
    // no end.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::size_t firstLine;
        std::string first;
        std::size_t count;
    } cases[] = {
        {"clean", {"S00600004844521B", "S104000011EA", "S9030000FC"}, 0, "", 0},
        {"ended by its count", {"S104000011EA", "S5030001FB"}, 0, "", 0},
        {"checksum", {"S104000011EA", "S104000122D9", "S9030000FC"}, 2, "the checksum is wrong", 1},
        {"short",
         {"S104000011EA", "S1040001", "S9030000FC"},
         2,
         "the record is shorter than its byte count",
         1},
        {"long", {"S104000011EA00", "S9030000FC"}, 1, "the record is longer than its byte count", 1},
        {"no room for the address",
         {"S10200FD", "S104000011EA", "S9030000FC"},
         1,
         "the byte count leaves no room for the address and checksum",
         1},
        {"not hexadecimal",
         {"S104000011EX", "S9030000FC"},
         1,
         "a character that is no hexadecimal digit, or an odd number of digits",
         1},
        {"odd digits",
         {"S104000011EA0", "S9030000FC"},
         1,
         "a character that is no hexadecimal digit, or an odd number of digits",
         1},
        {"reserved type", {"S4030000FC", "S104000011EA", "S9030000FC"}, 1, "an unknown record type", 1},
        {"not a record", {"S104000011EA", " S104000122D8", "hello", "S9030000FC"}, 2, "not an S-record", 2},
        {"beyond the image",
         {"S104000011EA", "S1040100FFFB", "S9030000FC"},
         2,
         "data beyond the end of the memory",
         1},
        {"wrong count",
         {"S104000011EA", "S104000122D8", "S5030001FB", "S9030000FC"},
         3,
         "the record count says 1, but 2 data records came before it",
         1},
        {"wrong long count",
         {"S104000011EA", "S604000002F9", "S9030000FC"},
         2,
         "the record count says 2, but 1 data record came before it",
         1},
        {"cut short",
         {"S00600004844521B", "S104000011EA"},
         3,
         "the file ends without a termination record",
         1},
        {"cut short after a count",
         {"S104000011EA", "S5030001FB", "S104000122D8"},
         4,
         "the file ends without a termination record",
         1},
        {"several", {"S104000011EB", "S1040100FFFB", "S104000122D8"}, 1, "the checksum is wrong", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadLines(c.lines, 256);
        EXPECT_EQ(read.problems.firstLine, c.firstLine);
        EXPECT_EQ(read.problems.first, c.first);
        EXPECT_EQ(read.problems.Count(), c.count);
        // Every case has a record that gives 0x11 for address 0, in some the damaged one itself:
        // in S104000011EX only the checksum is unreadable, so its data still load.
        EXPECT_EQ(read.image[0], 0x11);
        EXPECT_TRUE(read.coverage[0]);
    }
    const Read beyond = ReadLines({"S1050100FFFFFA", "S9030000FC"}, 256);
    // One record with two data bytes, both past the last address 255: records and bytes are
    // counted apart.
    EXPECT_EQ(beyond.problems.recordsBeyond, 1u);
    EXPECT_EQ(beyond.problems.bytesBeyond, 2u);
}

TEST(SRecordFormat, AFileThatCannotBeReadIsNoImage) {
    TempFolder folder;
    std::vector<unsigned char> image(16, 0xEE);
    SRecordSummary summary;
    std::string error;
    EXPECT_FALSE(ReadSRecordFile(folder.File("missing.srec"), image, summary, error));
    EXPECT_EQ(error, "No such file or directory");
    // Reading /dev/zero never reaches an end, so what kind of file it is has to be settled before
    // its content is read.
    EXPECT_FALSE(ReadSRecordFile("/dev/zero", image, summary, error));
    EXPECT_EQ(error, "Not a regular file");
    // Lines end in LF, CR LF or CR alike.
    WriteWholeFile(folder.File("ends.srec"), "S104000011EA\nS104000122D8\rS104000233C6\r\nS9030000FC");
    ASSERT_TRUE(ReadSRecordFile(folder.File("ends.srec"), image, summary, error)) << error;
    EXPECT_EQ(summary.problems.Count(), 0u) << summary.problems.first;
    // Three data records and the termination, which has no line end behind it and still counts.
    EXPECT_EQ(summary.records, 4u);
    EXPECT_EQ(std::vector<unsigned char>(image.begin(), image.begin() + 4),
              (std::vector<unsigned char>{0x11, 0x22, 0x33, 0xEE}));
}
