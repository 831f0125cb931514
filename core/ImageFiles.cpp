#include "ImageFiles.h"

#include <wx/filename.h>

#include "BinaryFile.h"
#include "DeviceModel.h"
#include "IntelHexFile.h"

ImageFormat FormatOfPath(const wxString& path) {
    return wxFileName(path).GetExt().IsSameAs("hex", false) ? ImageFormat::IntelHex : ImageFormat::Binary;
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
        if (!ReadIntelHexFile(path, image, summary, report.error)) return report;
        report.wrongChecksums = summary.wrongChecksums;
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
