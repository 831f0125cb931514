/*
 * Turns a memory image into S-record text and places such text back into an image. Both directions
 * share the address widths by type and the same checksum rule. Writing builds the complete text in
 * memory before handing it to the atomic file writer. Reading passes one line at a time to an
 * SRecordReader, which stores data bytes straight into the caller's image and tallies problems
 * instead of stopping at them. Finish must follow the last line, since only then can a missing end
 * be noticed.
 */
#include "SRecordFile.h"

#include <algorithm>
#include <cstdint>

#include "AtomicFile.h"
#include "FileLines.h"

namespace {
constexpr std::size_t bytesPerRecord = 16;
// The record's one-byte count also covers two address bytes and the checksum, so 250 characters
// give 253, which still fits in 255.
constexpr std::size_t longestHeader = 250;

// The address field's number of bytes of each record type S0 to S9; 0 for
// the reserved S4.
constexpr unsigned addressBytesOfType[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

bool IsData(unsigned type) {
    return type >= 1 && type <= 3;
}
bool IsCount(unsigned type) {
    return type == 5 || type == 6;
}
bool IsTermination(unsigned type) {
    return type >= 7;
}

// The caller keeps addressBytes + count + 1 within 255, as appendByte would cut a larger count to
// its low eight bits.
void AppendRecord(std::string& text, unsigned type, uint32_t address, const unsigned char* bytes,
                  std::size_t count) {
    static const char digits[] = "0123456789ABCDEF";
    const unsigned addressBytes = addressBytesOfType[type];
    unsigned sum = 0;
    auto appendByte = [&](unsigned value) {
        value &= 0xFF;
        text += digits[value >> 4];
        text += digits[value & 0xF];
        sum += value;
    };
    text += 'S';
    text += static_cast<char>('0' + type);
    appendByte(static_cast<unsigned>(addressBytes + count + 1));
    // Most significant byte first: with two address bytes, 0x1234 is written as "12" and then
    // "34".
    for (unsigned i = addressBytes; i-- > 0;) appendByte(address >> (8 * i));
    for (std::size_t i = 0; i < count; ++i) appendByte(bytes[i]);
    // The complement makes count, address, data and checksum add up to 0xFF in the low byte, which
    // is what the reader tests. An S9 record with address 0 sums to 3, so it ends in FC:
    // "S9030000FC".
    appendByte(~sum);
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

SRecordAddresses SRecordAddressesFor(std::size_t imageSize, SRecordAddresses least) {
    // The highest address decides, not the size: 65536 bytes end at 0xFFFF and still fit S1, while
    // 65537 need S2. An empty image is treated apart because 0 - 1 would wrap to a huge address.
    const uint64_t highest = imageSize == 0 ? 0 : uint64_t{imageSize} - 1;
    if (least == SRecordAddresses::S1 && highest <= 0xFFFF) return SRecordAddresses::S1;
    if (least != SRecordAddresses::S3 && highest <= 0xFFFFFF) return SRecordAddresses::S2;
    return SRecordAddresses::S3;
}

std::string FormatSRecord(const std::vector<unsigned char>& image,
                          const std::vector<std::size_t>& memorySizes, SRecordAddresses addresses,
                          const std::string& header) {
    std::size_t total = 0;
    for (const std::size_t memorySize : memorySizes) total += memorySize;
    const SRecordAddresses width = SRecordAddressesFor(total, addresses);
    // The enum value is the address width, one more than the record type: width 2 gives S1.
    const unsigned dataType = static_cast<unsigned>(width) - 1;
    // Each line of 16 bytes is at most 48 characters; the header, the count and the end.
    std::string text;
    // The longest line, an S3 record, has 2 characters of type, 2 of count, 8 of address, 32 of
    // data, 2 of checksum and 2 of line end. One extra line per memory allows for its short last
    // record.
    text.reserve((total / bytesPerRecord + memorySizes.size()) * 48 + 2 * longestHeader + 64);
    const std::string name = header.substr(0, longestHeader);
    AppendRecord(text, 0, 0, reinterpret_cast<const unsigned char*>(name.data()), name.size());
    std::size_t dataRecords = 0;
    std::size_t memoryStart = 0;
    for (const std::size_t memorySize : memorySizes) {
        for (std::size_t position = 0; position < memorySize; position += bytesPerRecord) {
            // A memory of 20 bytes gives records of 16 and 4 bytes, and the next memory starts a
            // new record at address 20. The image must hold at least the sum of the memory sizes.
            const std::size_t count = std::min(bytesPerRecord, memorySize - position);
            AppendRecord(text, dataType, static_cast<uint32_t>(memoryStart + position),
                         &image[memoryStart + position], count);
            ++dataRecords;
        }
        memoryStart += memorySize;
    }
    // Beyond 0xFFFFFF data records no count record is written, as S6 has only three bytes for it.
    if (dataRecords <= 0xFFFF)
        AppendRecord(text, 5, static_cast<uint32_t>(dataRecords), nullptr, 0);
    else if (dataRecords <= 0xFFFFFF)
        AppendRecord(text, 6, static_cast<uint32_t>(dataRecords), nullptr, 0);
    // S1 data ends with S9, S2 with S8, S3 with S7.
    AppendRecord(text, 10 - dataType, 0, nullptr, 0);
    return text;
}

bool WriteSRecordFile(const std::string& path, const std::vector<unsigned char>& image,
                      const std::vector<std::size_t>& memorySizes, SRecordAddresses addresses,
                      const std::string& header, std::string& error) {
    const std::string text = FormatSRecord(image, memorySizes, addresses, header);
    return WriteFileAtomically(path, reinterpret_cast<const unsigned char*>(text.data()), text.size(), error);
}

// `count` is one of the counters inside `problems`. Only the first problem keeps its line and
// text; firstLine 0 can mean "none yet" because Line numbers lines from 1.
void SRecordReader::Problem(std::size_t& count, const std::string& what) {
    ++count;
    if (problems.firstLine != 0) return;
    problems.firstLine = lines;
    problems.first = what;
}

void SRecordReader::Line(const char* text, std::size_t length) {
    if (ended) return;
    ++lines;
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) --length;
    // A blank line advances the line number but leaves `counted` alone, so blank lines after an
    // agreeing record count do not make the file incomplete.
    if (length == 0) return;
    if (length < 4 || length > longestLine || text[0] != 'S' || text[1] < '0' || text[1] > '9') {
        Problem(problems.notRecords, "not an S-record");
        counted = false;
        return;
    }
    ++records;
    counted = false;
    const auto type = static_cast<unsigned>(text[1] - '0');
    const unsigned addressBytes = addressBytesOfType[type];
    if (addressBytes == 0) {
        Problem(problems.unknownTypes, "an unknown record type");
        return;
    }
    // The length check above limits a line to 514 characters, hence at most 256 bytes here; at
    // least four characters guarantee that record[0] is filled.
    unsigned char record[(longestLine - 2) / 2];
    const std::size_t size = (length - 2) / 2;
    bool digits = length % 2 == 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned high = DigitValue(text[2 + 2 * i]);
        const unsigned low = DigitValue(text[3 + 2 * i]);
        digits = digits && high <= 0xF && low <= 0xF;
        record[i] = static_cast<unsigned char>(((high << 4) | low) & 0xFF);
    }
    // The count covers the address, the data and the checksum.
    const std::size_t count = record[0];
    unsigned sum = 0;
    // Stops at the checksum's place, so surplus bytes on an overlong line do not enter the sum.
    for (std::size_t i = 0; i < size && i <= count; ++i) sum += record[i];
    const bool whole = digits && size == count + 1 && count > addressBytes;
    if (!digits)
        Problem(problems.malformed, "a character that is no hexadecimal digit, or an odd number of digits");
    else if (size < count + 1)
        Problem(problems.malformed, "the record is shorter than its byte count");
    else if (size > count + 1)
        Problem(problems.malformed, "the record is longer than its byte count");
    else if (count <= addressBytes)
        Problem(problems.malformed, "the byte count leaves no room for the address and checksum");
    else if ((sum & 0xFF) != 0xFF)
        Problem(problems.wrongChecksums, "the checksum is wrong");
    // Damaged data records are counted too, so a later record count is compared with the data
    // lines that came, not just the good ones.
    if (IsData(type)) {
        ++dataRecords;
        Data(record, size, addressBytes);
    } else if (IsCount(type) && whole) {
        uint32_t value = 0;
        for (unsigned i = 1; i <= addressBytes; ++i) value = value << 8 | record[i];
        if (value == dataRecords) {
            // An agreeing count with a wrong checksum does not mark the file as whole.
            counted = (sum & 0xFF) == 0xFF;
        } else {
            Problem(problems.wrongCounts,
                    "the record count says " + std::to_string(value) + ", but " +
                        std::to_string(dataRecords) +
                        (dataRecords == 1 ? " data record came" : " data records came") + " before it");
        }
    } else if (IsTermination(type)) {
        ended = true;
    }
}

void SRecordReader::Data(const unsigned char* record, std::size_t size, unsigned addressBytes) {
    // Only the bytes the line carries, when its count promises more.
    const std::size_t count = record[0];
    if (count <= addressBytes || size <= addressBytes) return;
    // 64 bits keep address + offset from wrapping to 0 at the top of the 32-bit range, which would
    // overwrite the image's start.
    uint64_t address = 0;
    for (unsigned i = 1; i <= addressBytes; ++i) address = address << 8 | record[i];
    const std::size_t first = 1 + addressBytes;
    // In an intact record the checksum is record[count]. An S1 record with count 19 has its data
    // in record[3] to record[18], 16 bytes.
    const std::size_t end = std::min(count, size);  // the checksum is not data
    std::size_t beyond = 0;
    for (std::size_t i = first; i < end; ++i) {
        const uint64_t target = address + (i - first);
        if (target >= image.size()) {
            ++beyond;
            continue;
        }
        image[target] = record[i];
        if (covered) (*covered)[target] = true;
    }
    if (beyond > 0) {
        problems.bytesBeyond += beyond;
        Problem(problems.recordsBeyond, "data beyond the end of the memory");
    }
}

void SRecordReader::Finish() {
    // The missingEnd test makes a second call harmless.
    if (ended || counted || problems.missingEnd) return;
    problems.missingEnd = true;
    if (problems.firstLine != 0) return;
    problems.firstLine = lines + 1;
    problems.first = "the file ends without a termination record";
}

bool ReadSRecordFile(const std::string& path, std::vector<unsigned char>& image, SRecordSummary& summary,
                     std::string& error, std::vector<bool>* coverage) {
    // The image is changed while lines arrive, so a failed read can leave it partly filled;
    // `summary` is set only on success.
    SRecordReader reader(image, coverage);
    // Of a line longer than any record only enough is kept to tell that it is too long.
    const bool read = ReadFileLines(
        path, SRecordReader::longestLine + 4,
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
