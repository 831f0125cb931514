// The memory image as a Motorola S-record text file: a header record (S0)
// with the chip's name, 16-byte data records (S1, S2 or S3 by the width of
// their addresses), a record count (S5, or S6 beyond 65535 data records) and
// the termination record that matches the data records (S9, S8 or S7), CR LF
// line ends. The reader takes every record type and mixed address widths.
#ifndef BEXIL_S_RECORD_FILE_H
#define BEXIL_S_RECORD_FILE_H

#include <cstddef>
#include <string>
#include <vector>

#include "RecordProblems.h"

// The data records by the width of their addresses: S1 16 bits, S2 24 bits,
// S3 32 bits (the value is the address field's number of bytes).
enum class SRecordAddresses { S1 = 2, S2 = 3, S3 = 4 };

// The narrowest address field, and at least `least`, that holds every
// address of an image of `imageSize` bytes.
SRecordAddresses SRecordAddressesFor(std::size_t imageSize, SRecordAddresses least);

// The records of a file image made of memories of the given sizes, which
// follow each other without gaps; a record never spans two memories. The
// data records have the addresses SRecordAddressesFor(image size,
// addresses); the header record carries the first 250 bytes of `header`.
std::string FormatSRecord(const std::vector<unsigned char>& image,
                          const std::vector<std::size_t>& memorySizes, SRecordAddresses addresses,
                          const std::string& header);

// Writes FormatSRecord whole or not at all; false with the reason in error.
bool WriteSRecordFile(const std::string& path, const std::vector<unsigned char>& image,
                      const std::vector<std::size_t>& memorySizes, SRecordAddresses addresses,
                      const std::string& header, std::string& error);

// Places the data records of lines, one line at a time, into an image, as
// IntelHexReader does: bytes outside the image are dropped, a record with a
// wrong checksum still loads, a termination record (S7, S8, S9) ends the
// reading and lines that are not records are passed over; every such
// problem is counted, and so is a record count (S5, S6) that disagrees with
// the data records before it. A file is whole when it ends with a
// termination record or with a record count that agrees. When `coverage` is
// given (as large as the image), it marks every byte a data record gave.
class SRecordReader {
  public:
    explicit SRecordReader(std::vector<unsigned char>& target, std::vector<bool>* coverage = nullptr)
        : image(target), covered(coverage) {}

    // One line without its line end.
    void Line(const char* text, std::size_t length);
    // The file has ended: it should have been whole.
    void Finish();
    bool Ended() const { return ended; }
    // Lines that were records ("S", a digit and at least two more characters).
    std::size_t Records() const { return records; }
    const RecordProblems& Problems() const { return problems; }

    // "S", the type, the count and 255 bytes.
    static constexpr std::size_t longestLine = 2 + 2 * 256;

  private:
    void Problem(std::size_t& count, const std::string& what);
    void Data(const unsigned char* record, std::size_t size, unsigned addressBytes);

    std::vector<unsigned char>& image;
    std::vector<bool>* covered;
    std::size_t records = 0;
    std::size_t dataRecords = 0;
    std::size_t lines = 0;
    RecordProblems problems;
    bool ended = false;
    // The last record was a record count that agreed.
    bool counted = false;
};

struct SRecordSummary {
    std::size_t records = 0;
    RecordProblems problems;
};

// Reads a regular text file line by line (LF, CR LF or CR) into image, never
// holding more than one line of it; false with the reason in error when it
// cannot be read. `coverage`, when given, as for SRecordReader.
bool ReadSRecordFile(const std::string& path, std::vector<unsigned char>& image, SRecordSummary& summary,
                     std::string& error, std::vector<bool>* coverage = nullptr);

#endif
