#include "IntelHexFile.h"

#include <algorithm>
#include <cstdint>

#include <wx/convauto.h>
#include <wx/log.h>
#include <wx/textfile.h>

#include "BinaryFile.h"

namespace {
constexpr std::size_t bytesPerRecord = 16;
constexpr unsigned dataRecord = 0x00;
constexpr unsigned endRecord = 0x01;
constexpr unsigned segmentAddressRecord = 0x02;
constexpr unsigned linearAddressRecord = 0x04;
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
unsigned DigitValue(wxUniChar c) {
    if (c >= '0' && c <= '9') return c.GetValue() - '0';
    if (c >= 'a' && c <= 'f') return c.GetValue() - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c.GetValue() - 'A' + 10;
    return ~0u;
}

std::vector<unsigned char> DecodeRecord(const wxString& line) {
    std::vector<unsigned char> bytes((line.length() - 1) / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned high = DigitValue(line[1 + 2 * i]);
        const unsigned low = DigitValue(line[2 + 2 * i]);
        bytes[i] = static_cast<unsigned char>(((high << 4) | low) & 0xFF);
    }
    return bytes;
}
}  // namespace

std::string FormatIntelHex(const std::vector<unsigned char>& image,
                           const std::vector<std::size_t>& memorySizes) {
    std::string text;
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
                       const std::vector<std::size_t>& memorySizes) {
    const std::string text = FormatIntelHex(image, memorySizes);
    return WriteBinaryFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

void ApplyIntelHexLines(const std::vector<wxString>& lines, std::vector<unsigned char>& image) {
    uint64_t extendedAddress = 0;
    for (const wxString& line : lines) {
        if (line.length() < 11 || line[0] != ':') continue;
        const std::vector<unsigned char> record = DecodeRecord(line);
        const unsigned count = record[0];
        const unsigned address = record[1] * 256u + record[2];
        const unsigned type = record[3];
        if (type == dataRecord) {
            // A count that promises more bytes than the line carries stores only those it carries.
            for (unsigned k = 0; k < count && 4 + k < record.size(); ++k) {
                const uint64_t target = address + k + extendedAddress;
                if (target < image.size()) image[target] = record[4 + k];
            }
        } else if (type == endRecord) {
            return;
        } else if (type == segmentAddressRecord && count == 2 && record.size() >= 6) {
            extendedAddress = (record[4] * 256u + record[5]) * uint64_t{16};
        } else if (type == linearAddressRecord && count == 2 && record.size() >= 6) {
            extendedAddress = (record[4] * 256u + record[5]) * uint64_t{65536};
        }
    }
}

bool ReadIntelHexFile(const wxString& path, std::vector<unsigned char>& image) {
    wxLogNull quiet;
    wxTextFile file;
    if (!file.Open(path, wxConvAuto())) return false;
    std::vector<wxString> lines;
    lines.reserve(file.GetLineCount());
    for (size_t i = 0; i < file.GetLineCount(); ++i) lines.push_back(file.GetLine(i));
    ApplyIntelHexLines(lines, image);
    return true;
}
