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

#include <wx/string.h>

// The records of a file image made of memories of the given sizes, which
// follow each other without gaps; a record never spans two memories.
std::string FormatIntelHex(const std::vector<unsigned char>& image,
                           const std::vector<std::size_t>& memorySizes);

// Writes FormatIntelHex whole or not at all; false with the reason in error.
bool WriteIntelHexFile(const wxString& path, const std::vector<unsigned char>& image,
                       const std::vector<std::size_t>& memorySizes, std::string& error);

// Places the data records of lines, one line at a time, into an image: bytes
// outside the image are dropped (and take no memory), checksums are counted
// but a record with a wrong one still loads, an end record ends the reading
// and lines that are not records are skipped. A line longer than any record
// (601 characters) is not a record.
class IntelHexReader {
  public:
    explicit IntelHexReader(std::vector<unsigned char>& target) : image(target) {}

    // One line without its line end.
    void Line(const char* text, std::size_t length);
    bool Ended() const { return ended; }
    // Lines that were records (a colon and at least 10 more characters).
    std::size_t Records() const { return records; }
    std::size_t WrongChecksums() const { return wrongChecksums; }

    static constexpr std::size_t longestLine = 601;

  private:
    std::vector<unsigned char>& image;
    uint64_t extendedAddress = 0;
    std::size_t records = 0;
    std::size_t wrongChecksums = 0;
    bool ended = false;
};

// Applies the lines in order (see IntelHexReader).
void ApplyIntelHexLines(const std::vector<wxString>& lines, std::vector<unsigned char>& image);

struct IntelHexSummary {
    std::size_t records = 0;
    std::size_t wrongChecksums = 0;
};

// Reads a regular text file line by line (LF, CR LF or CR) into image, never
// holding more than one line of it; false with the reason in error when it
// cannot be read.
bool ReadIntelHexFile(const wxString& path, std::vector<unsigned char>& image, IntelHexSummary& summary,
                      std::string& error);

#endif
