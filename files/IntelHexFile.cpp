#include "IntelHexFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "AtomicFile.h"
#include "BinaryFile.h"
#include "RegularFile.h"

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

constexpr std::size_t chunkSize = 65536;
}  // namespace

std::string FormatIntelHex(const std::vector<unsigned char>& image,
                           const std::vector<std::size_t>& memorySizes) {
    std::size_t total = 0;
    for (const std::size_t memorySize : memorySizes) total += memorySize;
    // Each line of 16 bytes is 45 characters; one more line per 64 KiB, and the end.
    std::string text;
    text.reserve((total / bytesPerRecord + memorySizes.size() + total / 65536 + 2) * 45);
    unsigned upperAddress = 0;
    std::size_t memoryStart = 0;
    for (const std::size_t memorySize : memorySizes) {
        for (std::size_t position = 0; position < memorySize; position += bytesPerRecord) {
            const std::size_t count = std::min(bytesPerRecord, memorySize - position);
            const auto address = static_cast<uint32_t>(memoryStart + position);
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

bool WriteIntelHexFile(const wxString& path, const std::vector<unsigned char>& image,
                       const std::vector<std::size_t>& memorySizes, std::string& error) {
    const std::string text = FormatIntelHex(image, memorySizes);
    return WriteFileAtomically(FileSystemPath(path), reinterpret_cast<const unsigned char*>(text.data()),
                               text.size(), error);
}

void IntelHexReader::Problem(std::size_t& count, const char* what) {
    ++count;
    if (problems.firstLine != 0) return;
    problems.firstLine = lines;
    problems.first = what;
}

void IntelHexReader::Line(const char* text, std::size_t length) {
    if (ended) return;
    ++lines;
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) --length;
    if (length == 0) return;
    if (length < 11 || length > longestLine || text[0] != ':') {
        Problem(problems.notRecords, "not an Intel HEX record");
        return;
    }
    ++records;
    unsigned char record[(longestLine - 1) / 2];
    const std::size_t size = (length - 1) / 2;
    bool digits = (length - 1) % 2 == 0;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned high = DigitValue(text[1 + 2 * i]);
        const unsigned low = DigitValue(text[2 + 2 * i]);
        digits = digits && high <= 0xF && low <= 0xF;
        record[i] = static_cast<unsigned char>(((high << 4) | low) & 0xFF);
    }
    const unsigned count = record[0];
    const unsigned address = record[1] * 256u + record[2];
    const unsigned type = record[3];
    unsigned sum = 0;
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
            const uint64_t target = address + k + extendedAddress;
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
        ended = true;
    } else if (type == segmentAddressRecord && count == 2 && size >= 6) {
        extendedAddress = (record[4] * 256u + record[5]) * uint64_t{16};
    } else if (type == linearAddressRecord && count == 2 && size >= 6) {
        extendedAddress = (record[4] * 256u + record[5]) * uint64_t{65536};
    } else if (type != startSegmentAddressRecord && type != startLinearAddressRecord) {
        Problem(problems.unknownTypes, "an unknown record type");
    }
}

void IntelHexReader::Finish() {
    if (ended || problems.missingEnd) return;
    problems.missingEnd = true;
    if (problems.firstLine != 0) return;
    problems.firstLine = lines + 1;
    problems.first = "the file ends without an end record";
}

void ApplyIntelHexLines(const std::vector<wxString>& lines, std::vector<unsigned char>& image) {
    IntelHexReader reader(image);
    for (const wxString& line : lines) {
        const std::string text = line.ToStdString(wxConvUTF8);
        reader.Line(text.data(), text.size());
    }
    reader.Finish();
}

bool ReadIntelHexFile(const wxString& path, std::vector<unsigned char>& image, IntelHexSummary& summary,
                      std::string& error, std::vector<bool>* coverage) {
    RegularFile file(FileSystemPath(path));
    if (!file.Good()) {
        error = file.Error();
        return false;
    }
    IntelHexReader reader(image, coverage);
    // One line at a time; of a line longer than any record only enough is
    // kept to tell that it is too long.
    std::string line;
    bool firstLine = true;
    bool afterCarriageReturn = false;
    std::vector<char> chunk(chunkSize);
    auto endLine = [&] {
        if (firstLine && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);  // UTF-8 byte-order mark
        firstLine = false;
        reader.Line(line.data(), line.size());
        line.clear();
    };
    constexpr std::size_t kept = IntelHexReader::longestLine + 4;
    while (!reader.Ended()) {
        // A hole in a sparse file is zeros, no line end: a line too long to
        // be a record, passed over without reading it.
        if (file.SkipHole(kept) > 0) {
            line.assign(kept, '\0');
            afterCarriageReturn = false;
        }
        const long n = file.Read(chunk.data(), chunk.size());
        if (n < 0) {
            error = file.Error();
            return false;
        }
        if (n == 0) break;
        const char* position = chunk.data();
        const char* const end = chunk.data() + n;
        while (position < end && !reader.Ended()) {
            // The LF of a CR LF that was split between two reads.
            if (afterCarriageReturn && *position == '\n') ++position;
            afterCarriageReturn = false;
            const char* lineFeed = static_cast<const char*>(
                std::memchr(position, '\n', static_cast<std::size_t>(end - position)));
            const char* carriageReturn = static_cast<const char*>(std::memchr(
                position, '\r', static_cast<std::size_t>((lineFeed ? lineFeed : end) - position)));
            const char* lineEnd = carriageReturn ? carriageReturn : lineFeed ? lineFeed : end;
            line.append(position, std::min(static_cast<std::size_t>(lineEnd - position),
                                           kept - std::min(kept, line.size())));
            if (lineEnd == end) break;
            endLine();
            position = lineEnd + 1;
            if (*lineEnd == '\r') {
                if (position < end && *position == '\n')
                    ++position;
                else if (position == end)
                    afterCarriageReturn = true;
            }
        }
    }
    if (!line.empty() && !reader.Ended()) endLine();
    reader.Finish();
    summary.records = reader.Records();
    summary.problems = reader.Problems();
    return true;
}
