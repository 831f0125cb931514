/*
 * Turns a device's memories into the bytes of a binary, Intel HEX or S-record file, and loads such
 * a file back. A format is picked from the file's name or given by the caller, and both directions
 * go through the file image, the memories without gaps. Loading fills a LoadReport, which
 * LoadProblem then words when the load failed and LoadWarnings when it left record problems. Both
 * take the device again for its name or size, so they need the one the file was loaded for.
 */
#include "ImageFiles.h"

#include "BinaryFile.h"
#include "DeviceModel.h"
#include "IntelHexFile.h"
#include "SRecordFile.h"

namespace {
// What follows the last dot of the file's name, in lower case (ASCII); empty
// for a name without a dot, or one whose only dot starts it (".hex").
std::string LowerCaseExtension(const std::string& path) {
#ifdef _WIN32
    // A colon also ends the directory part here, so in "C:.hex" the name is ".hex" and has no
    // extension.
    const std::size_t nameStart = path.find_last_of("/\\:");
#else
    const std::size_t nameStart = path.rfind('/');
#endif
    const std::size_t start = nameStart == std::string::npos ? 0 : nameStart + 1;
    const std::size_t dot = path.rfind('.');
    // The last dot may belong to a directory: in "dir.d/file" the dot is at 3 and the name starts
    // at 6, so there is no extension. Equality is the name that starts with its only dot.
    if (dot == std::string::npos || dot <= start) return {};
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

// Any format without a width of its own, plain SRecord included, starts from the narrowest
// addresses.
SRecordAddresses AddressesOf(ImageFormat format) {
    if (format == ImageFormat::SRecordS28) return SRecordAddresses::S2;
    if (format == ImageFormat::SRecordS37) return SRecordAddresses::S3;
    return SRecordAddresses::S1;
}
}  // namespace

// Defined by exclusion: a format added to the enum counts as S-record until it is named here.
bool IsSRecord(ImageFormat format) {
    return format != ImageFormat::Binary && format != ImageFormat::IntelHex;
}

std::optional<ImageFormat> FormatOfName(const std::string& path) {
    const std::string extension = LowerCaseExtension(path);
    if (extension == "hex" || extension == "ihex" || extension == "ihx") return ImageFormat::IntelHex;
    if (extension == "srec" || extension == "mot") return ImageFormat::SRecord;
    if (extension == "s19") return ImageFormat::SRecordS19;
    if (extension == "s28") return ImageFormat::SRecordS28;
    if (extension == "s37") return ImageFormat::SRecordS37;
    if (extension == "bin") return ImageFormat::Binary;
    return std::nullopt;
}

ImageFormat FormatOfPath(const std::string& path) {
    return FormatOfName(path).value_or(ImageFormat::Binary);
}

std::vector<unsigned char> ImageFileBytes(DeviceModel& device, ImageFormat format) {
    if (format == ImageFormat::Binary) return device.FileImage();
    const std::string text = IsSRecord(format) ? FormatSRecord(device.FileImage(), device.MemorySizes(),
                                                               AddressesOf(format), device.GetName())
                                               : FormatIntelHex(device.FileImage(), device.MemorySizes());
    return std::vector<unsigned char>(text.begin(), text.end());
}

// The report starts as CANNOT_OPEN, so the early returns after a failed read need to set only the
// error. The coverage is handed back in the report; this function does not pass it to
// CoverFileBytes.
LoadReport LoadImageFile(DeviceModel& device, const std::string& path, ImageFormat format) {
    LoadReport report;
    report.format = format;
    std::vector<unsigned char> image(
        static_cast<std::size_t>(device.GetMemoryOffset(device.GetMemoryCount())), 0);
    if (format != ImageFormat::Binary) {
        std::size_t records = 0;
        // One flag per byte of the file image, all unset until a record gives the byte. The binary
        // branch leaves the vector empty, which stands for full coverage.
        report.coverage.assign(image.size(), false);
        if (IsSRecord(format)) {
            SRecordSummary summary;
            if (!ReadSRecordFile(path, image, summary, report.error, &report.coverage)) return report;
            records = summary.records;
            report.problems = summary.problems;
        } else {
            IntelHexSummary summary;
            if (!ReadIntelHexFile(path, image, summary, report.error, &report.coverage)) return report;
            records = summary.records;
            report.problems = summary.problems;
        }
        // The problems are already in the report here, so they stay available although the load
        // failed.
        if (records == 0) {
            report.result = LoadResult::NO_RECORDS;
            return report;
        }
    } else {
        report.fileSize = ReadBinaryFile(path, image, report.error);
        // A negative size means the read failed. It has to be caught before the cast below, which
        // would turn it into a huge length.
        if (report.fileSize < 0) return report;
        if (static_cast<unsigned long long>(report.fileSize) != image.size()) {
            report.result = LoadResult::WRONG_LENGTH;
            return report;
        }
    }
    // Nothing before this point changes the device, which is why every failure returns earlier.
    // The image has the full length, so PlaceFileImage can fill every word and its result is not
    // needed.
    device.ClearData();
    device.PlaceFileImage(image, image.size());
    report.result = LoadResult::LOADED;
    return report;
}

std::string LoadWarnings(DeviceModel& device, const LoadReport& report) {
    const RecordProblems& p = report.problems;
    std::vector<std::string> parts;
    // Zero adds no part, so a file without problems ends as an empty text. One malformed record
    // and a missing end record give two parts, joined below by a comma.
    auto count = [&](std::size_t n, const char* one, const char* many) {
        if (n == 1) parts.push_back(std::string("1 ") + one);
        if (n > 1) parts.push_back(std::to_string(n) + " " + many);
    };
    count(p.wrongChecksums, "record with a wrong checksum", "records with a wrong checksum");
    count(p.malformed, "record of a wrong length for its count or not hexadecimal",
          "records of a wrong length for their count or not hexadecimal");
    count(p.unknownTypes, "record of an unknown type, passed over",
          "records of an unknown type, passed over");
    count(p.notRecords, "line that is no record, passed over", "lines that are no record, passed over");
    count(p.wrongCounts, "record count that disagrees with the data records",
          "record counts that disagree with the data records");
    if (p.bytesBeyond > 0)
        parts.push_back(std::to_string(p.bytesBeyond) + (p.bytesBeyond == 1 ? " byte" : " bytes") +
                        " beyond the " + device.GetName() + " dropped");
    if (p.missingEnd) parts.push_back("no end record (the file may be cut short)");
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::string LoadProblem(DeviceModel& device, const LoadReport& report) {
    // There is no default case, so a compiler that checks enum switches can point out a result
    // added later. LOADED leaves the switch and gives an empty text.
    switch (report.result) {
        case LoadResult::LOADED:
            break;
        case LoadResult::CANNOT_OPEN:
            return report.error;
        case LoadResult::WRONG_LENGTH:
            // The capacity is worked out anew from the device, so a setting that reshapes the
            // memories must not change between the load and this call.
            return "the file has " + std::to_string(report.fileSize) + " bytes, the " + device.GetName() +
                   " holds " + std::to_string(device.GetMemoryOffset(device.GetMemoryCount()));
        case LoadResult::NO_RECORDS:
            return IsSRecord(report.format) ? "the file holds no S-record"
                                            : "the file holds no Intel HEX record";
    }
    return {};
}
