#include "IntelHexFile.h"

#include <algorithm>
#include <cstdint>

#include "AtomicFile.h"
#include "FileLines.h"

namespace {
constexpr std::size_t bytesPerRecord = 16;
constexpr unsigned dataRecord = 0x00;
constexpr unsigned endRecord = 0x01;
constexpr unsigned segmentAddressRecord = 0x02;
constexpr unsigned startSegmentAddressRecord = 0x03;
constexpr unsigned linearAddressRecord = 0x04;
constexpr unsigned startLinearAddressRecord = 0x05;
const char* const endOfFileLine = ":00000001FF\r\n";

void AppendRecord(std::string& text, unsigned type, unsigned address, const unsigned char* bytes,
                  std::size_t count) {
    static const char digits[] = "0123456789ABCDEF";
    unsigned sum = 0;
    // Every byte passes through here, so the checksum covers exactly the digits written; the mask
    // lets callers pass a wider value such as the whole address.
    auto appendByte = [&](unsigned value) {
        value &= 0xFF;
        text += digits[value >> 4];
        text += digits[value & 0xF];
        sum += value;
    };
    text += ':';
    appendByte(static_cast<unsigned>(count));
    appendByte(address >> 8);
    appendByte(address);
    appendByte(type);
    for (std::size_t i = 0; i < count; ++i) appendByte(bytes[i]);
    // Makes all bytes of the record add up to 0 modulo 256. The end record 00 00 00 01 sums to 1
    // and gets FF; a sum whose low byte is 0 gives 0x100, which the mask turns into 00.
    appendByte(0x100 - (sum & 0xFF));
    text += "\r\n";
}

// A hexadecimal digit's value; any other character is all bits set.
unsigned DigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return ~0u;
}

}  // namespace

// The image must hold at least the sum of memorySizes bytes, since it is indexed without a check.
std::string FormatIntelHex(const std::vector<unsigned char>& image,
                           const std::vector<std::size_t>& memorySizes) {
    std::size_t total = 0;
    for (const std::size_t memorySize : memorySizes) total += memorySize;
    // Each line of 16 bytes is 45 characters; one more line per 64 KiB, and the end.
    std::string text;
    text.reserve((total / bytesPerRecord + memorySizes.size() + total / 65536 + 2) * 45);
    // Starts at 0, the base that holds before the first type 04 record, so an image of up to 64
    // KiB gets no such record.
    unsigned upperAddress = 0;
    std::size_t memoryStart = 0;
    for (const std::size_t memorySize : memorySizes) {
        for (std::size_t position = 0; position < memorySize; position += bytesPerRecord) {
            // Ends the record at the end of its memory: one of 20 bytes gives records of 16 and 4,
            // and the next memory starts a record of its own.
            const std::size_t count = std::min(bytesPerRecord, memorySize - position);
            const auto address = static_cast<uint32_t>(memoryStart + position);
            // The upper half has to be written before the data that depends on it. At address
            // 0x10000 it becomes 1, which gives the line ":020000040001F9".
            if ((address >> 16) != upperAddress) {
                upperAddress = address >> 16;
                const unsigned char upper[2] = {static_cast<unsigned char>(upperAddress >> 8),
                                                static_cast<unsigned char>(upperAddress)};
                AppendRecord(text, linearAddressRecord, 0, upper, 2);
            }
            AppendRecord(text, dataRecord, address & 0xFFFF, &image[memoryStart + position], count);
        }
        memoryStart += memorySize;
    }
    text += endOfFileLine;
    return text;
}

bool WriteIntelHexFile(const std::string& path, const std::vector<unsigned char>& image,
                       const std::vector<std::size_t>& memorySizes, std::string& error) {
    const std::string text = FormatIntelHex(image, memorySizes);
    return WriteFileAtomically(path, reinterpret_cast<const unsigned char*>(text.data()), text.size(), error);
}

// `count` is one of the counters inside `problems`, chosen by the caller. Lines count from 1, so a
// firstLine of 0 means that nothing was noted yet, and later problems leave the first one in
// place.
void IntelHexReader::Problem(std::size_t& count, const char* what) {
    ++count;
    if (problems.firstLine != 0) return;
    problems.firstLine = lines;
    problems.first = what;
}

void IntelHexReader::Line(const char* text, std::size_t length) {
    if (ended) return;
    // Counted before the blank-line test, so that reported line numbers match the file's.
    ++lines;
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) --length;
    if (length == 0) return;
    // The shortest record is the colon plus two digits each for count, type and checksum and four
    // for the address: 11 characters.
    if (length < 11 || length > longestLine || text[0] != ':') {
        Problem(problems.notRecords, "not an Intel HEX record");
        return;
    }
    ++records;
    // 300 bytes, which the length test above makes enough for every line that gets here.
    unsigned char record[(longestLine - 1) / 2];
    const std::size_t size = (length - 1) / 2;
    bool digits = (length - 1) % 2 == 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned high = DigitValue(text[1 + 2 * i]);
        const unsigned low = DigitValue(text[2 + 2 * i]);
        // DigitValue gives all bits set for a character that is no digit, which fails these
        // comparisons.
        digits = digits && high <= 0xF && low <= 0xF;
        record[i] = static_cast<unsigned char>(((high << 4) | low) & 0xFF);
    }
    const unsigned count = record[0];
    const unsigned address = record[1] * 256u + record[2];
    const unsigned type = record[3];
    unsigned sum = 0;
    // Adds the checksum byte too, so a correct record ends in 00: 02+00+00+04+00+01+F9 is 0x100.
    // Bytes after the checksum are left out.
    for (std::size_t i = 0; i < size && i < 5 + count; ++i) sum += record[i];
    if (!digits)
        Problem(problems.malformed, "a character that is no hexadecimal digit, or an odd number of digits");
    else if (size < 5 + count)
        Problem(problems.malformed, "the record is shorter than its byte count");
    else if ((sum & 0xFF) != 0)
        Problem(problems.wrongChecksums, "the checksum is wrong");
    if (type == dataRecord) {
        // A count that promises more bytes than the line carries stores only those it carries.
        std::size_t beyond = 0;
        for (unsigned k = 0; k < count && 4 + k < size; ++k) {
            // With an extended address of 0x10000, the fourth byte (k = 3) of a record at 0x0020
            // goes to 0x10023. The 64-bit sum cannot wrap round to a low address.
            const uint64_t target = address + k + extendedAddress;
            // Tested byte by byte, so a record across the end still stores its front part: 16
            // bytes at 0x1F8 in a 512-byte image store 8 and count 8 as beyond.
            if (target >= image.size()) {
                ++beyond;
                continue;
            }
            image[target] = record[4 + k];
            if (covered) (*covered)[target] = true;
        }
        if (beyond > 0) {
            problems.bytesBeyond += beyond;
            Problem(problems.recordsBeyond, "data beyond the end of the memory");
        }
    } else if (type == endRecord) {
        // From here on Line returns at once, so whatever follows the end record has no effect.
        ended = true;
    } else if (type == segmentAddressRecord && count == 2 && size >= 6) {
        // Replaces the earlier base rather than adding to it, and holds until the next address
        // record: 0x1000 gives 0x10000.
        extendedAddress = (record[4] * 256u + record[5]) * uint64_t{16};
    } else if (type == linearAddressRecord && count == 2 && size >= 6) {
        extendedAddress = (record[4] * 256u + record[5]) * uint64_t{65536};
    } else if (type != startSegmentAddressRecord && type != startLinearAddressRecord) {
        // Types 03 and 05 do not get here; they are accepted and change nothing in the image.
        Problem(problems.unknownTypes, "an unknown record type");
    }
}

// The missing end is a flag, not a counter, so a second call changes nothing. It is reported one
// line past the last, where the end record would have stood, unless an earlier problem already
// holds that place.
void IntelHexReader::Finish() {
    if (ended || problems.missingEnd) return;
    problems.missingEnd = true;
    if (problems.firstLine != 0) return;
    problems.firstLine = lines + 1;
    problems.first = "the file ends without an end record";
}

void ApplyIntelHexLines(const std::vector<std::string>& lines, std::vector<unsigned char>& image) {
    IntelHexReader reader(image);
    for (const std::string& line : lines) reader.Line(line.data(), line.size());
    reader.Finish();
}

bool ReadIntelHexFile(const std::string& path, std::vector<unsigned char>& image, IntelHexSummary& summary,
                      std::string& error, std::vector<bool>* coverage) {
    IntelHexReader reader(image, coverage);
    // Of a line longer than any record only enough is kept to tell that it is too long.
    const bool read = ReadFileLines(
        path, IntelHexReader::longestLine + 4,
        [&reader](const char* text, std::size_t length) {
            reader.Line(text, length);
            return !reader.Ended();
        },
        error);
    if (!read) return false;
    reader.Finish();
    summary.records = reader.Records();
    summary.problems = reader.Problems();
    return true;
}
