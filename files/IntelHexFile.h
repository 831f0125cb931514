// The memory image as an Intel HEX text file: 16-byte data records (type 00),
// extended linear address records (type 04) when the upper 16 address bits
// change, the end record, CR LF line ends. The reader also takes extended
// segment address records (type 02).
#ifndef BEXIL_INTEL_HEX_FILE_H
#define BEXIL_INTEL_HEX_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "RecordProblems.h"

// The records of a file image made of memories of the given sizes, which
// follow each other without gaps; a record never spans two memories.
std::string FormatIntelHex(const std::vector<unsigned char>& image,
                           const std::vector<std::size_t>& memorySizes);

// Writes FormatIntelHex whole or not at all; false with the reason in error.
bool WriteIntelHexFile(const std::string& path, const std::vector<unsigned char>& image,
                       const std::vector<std::size_t>& memorySizes, std::string& error);

// What was wrong in a file's records (see RecordProblems.h).
using IntelHexProblems = RecordProblems;

// Places the data records of lines, one line at a time, into an image: bytes
// outside the image are dropped (and take no memory), a record with a wrong
// checksum still loads, an end record ends the reading and lines that are
// not records are passed over; every such problem is counted. A line longer
// than any record (601 characters) is not a record. When `coverage` is given
// (as large as the image), it marks every byte a data record gave.
class IntelHexReader {
  public:
    explicit IntelHexReader(std::vector<unsigned char>& target, std::vector<bool>* coverage = nullptr)
        : image(target), covered(coverage) {}

    // One line without its line end.
    void Line(const char* text, std::size_t length);
    // The file has ended: an end record should have come.
    void Finish();
    bool Ended() const { return ended; }
    // Lines that were records (a colon and at least 10 more characters).
    std::size_t Records() const { return records; }
    const IntelHexProblems& Problems() const { return problems; }

    static constexpr std::size_t longestLine = 601;

  private:
    void Problem(std::size_t& count, const char* what);

    std::vector<unsigned char>& image;
    std::vector<bool>* covered;
    uint64_t extendedAddress = 0;
    std::size_t records = 0;
    std::size_t lines = 0;
    IntelHexProblems problems;
    bool ended = false;
};

// Applies the lines in order (see IntelHexReader).
void ApplyIntelHexLines(const std::vector<std::string>& lines, std::vector<unsigned char>& image);

struct IntelHexSummary {
    std::size_t records = 0;
    IntelHexProblems problems;
};

// Reads a regular text file line by line (LF, CR LF or CR) into image, never
// holding more than one line of it; false with the reason in error when it
// cannot be read. `coverage`, when given, as for IntelHexReader.
bool ReadIntelHexFile(const std::string& path, std::vector<unsigned char>& image, IntelHexSummary& summary,
                      std::string& error, std::vector<bool>* coverage = nullptr);

#endif
