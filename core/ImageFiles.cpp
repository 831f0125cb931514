#include "ImageFiles.h"

#include <wx/filename.h>

#include "BinaryFile.h"
#include "DeviceModel.h"
#include "IntelHexFile.h"

std::optional<ImageFormat> FormatOfName(const wxString& path) {
    const wxString extension = wxFileName(path).GetExt().Lower();
    if (extension == "hex" || extension == "ihex" || extension == "ihx") return ImageFormat::IntelHex;
    if (extension == "bin") return ImageFormat::Binary;
    return std::nullopt;
}

ImageFormat FormatOfPath(const wxString& path) {
    return FormatOfName(path).value_or(ImageFormat::Binary);
}

std::vector<unsigned char> ImageFileBytes(DeviceModel& device, ImageFormat format) {
    if (format == ImageFormat::Binary) return device.FileImage();
    const std::string text = FormatIntelHex(device.FileImage(), device.MemorySizes());
    return std::vector<unsigned char>(text.begin(), text.end());
}

LoadReport LoadImageFile(DeviceModel& device, const wxString& path, ImageFormat format) {
    LoadReport report;
    std::vector<unsigned char> image(
        static_cast<std::size_t>(device.GetMemoryOffset(device.GetMemoryCount())), 0);
    if (format == ImageFormat::IntelHex) {
        IntelHexSummary summary;
        report.coverage.assign(image.size(), false);
        if (!ReadIntelHexFile(path, image, summary, report.error, &report.coverage)) return report;
        report.problems = summary.problems;
        if (summary.records == 0) {
            report.result = LoadResult::NO_RECORDS;
            return report;
        }
    } else {
        report.fileSize = ReadBinaryFile(path, image, report.error);
        if (report.fileSize < 0) return report;
        if (static_cast<unsigned long long>(report.fileSize) != image.size()) {
            report.result = LoadResult::WRONG_LENGTH;
            return report;
        }
    }
    device.ClearData();
    device.PlaceFileImage(image, image.size());
    report.result = LoadResult::LOADED;
    return report;
}

std::string LoadWarnings(DeviceModel& device, const LoadReport& report) {
    const IntelHexProblems& p = report.problems;
    std::vector<std::string> parts;
    auto count = [&](std::size_t n, const char* one, const char* many) {
        if (n == 1) parts.push_back(std::string("1 ") + one);
        if (n > 1) parts.push_back(std::to_string(n) + " " + many);
    };
    count(p.wrongChecksums, "record with a wrong checksum", "records with a wrong checksum");
    count(p.malformed, "record shorter than its count or not hexadecimal",
          "records shorter than their count or not hexadecimal");
    count(p.unknownTypes, "record of an unknown type, passed over",
          "records of an unknown type, passed over");
    count(p.notRecords, "line that is no record, passed over", "lines that are no record, passed over");
    if (p.bytesBeyond > 0)
        parts.push_back(std::to_string(p.bytesBeyond) + (p.bytesBeyond == 1 ? " byte" : " bytes") +
                        " beyond the " + device.GetName().ToStdString() + " dropped");
    if (p.missingEnd) parts.push_back("no end record (the file may be cut short)");
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::string LoadProblem(DeviceModel& device, const LoadReport& report) {
    switch (report.result) {
        case LoadResult::LOADED:
            break;
        case LoadResult::CANNOT_OPEN:
            return report.error;
        case LoadResult::WRONG_LENGTH:
            return "the file has " + std::to_string(report.fileSize) + " bytes, the " +
                   device.GetName().ToStdString() + " holds " +
                   std::to_string(device.GetMemoryOffset(device.GetMemoryCount()));
        case LoadResult::NO_RECORDS:
            return "the file holds no Intel HEX record";
    }
    return {};
}
