// The memory image as an Intel HEX text file: 16-byte data records (type 00),
// extended linear address records (type 04) when the upper 16 address bits
// change, the end record, CR LF line ends. The reader also takes extended
// segment address records (type 02).
#ifndef BEXIL_INTEL_HEX_FILE_H
#define BEXIL_INTEL_HEX_FILE_H

#include <cstddef>
#include <string>
#include <vector>

#include <wx/string.h>

// The records of a file image made of memories of the given sizes, which
// follow each other without gaps; a record never spans two memories.
std::string FormatIntelHex(const std::vector<unsigned char>& image,
                           const std::vector<std::size_t>& memorySizes);

// Writes FormatIntelHex to the path; false when the file cannot be created or written.
bool WriteIntelHexFile(const wxString& path, const std::vector<unsigned char>& image,
                       const std::vector<std::size_t>& memorySizes);

// Places the data records of the lines into image, in line order; bytes
// outside the image are dropped, checksums are not checked, an end record
// ends the reading and lines that are not records are skipped.
void ApplyIntelHexLines(const std::vector<wxString>& lines, std::vector<unsigned char>& image);

// Reads the text file and applies its lines; false when it cannot be opened.
bool ReadIntelHexFile(const wxString& path, std::vector<unsigned char>& image);

#endif
