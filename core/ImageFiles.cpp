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

LoadResult LoadImageFile(DeviceModel& device, const wxString& path, ImageFormat format) {
    std::vector<unsigned char> image = device.FileImage();
    if (format == ImageFormat::IntelHex) {
        if (!ReadIntelHexFile(path, image)) return LoadResult::CANNOT_OPEN;
        device.PlaceFileImage(image, image.size());
        return LoadResult::LOADED;
    }
    const long bytesRead = ReadBinaryFile(path, image);
    if (bytesRead < 0) return LoadResult::CANNOT_OPEN;
    return device.PlaceFileImage(image, static_cast<std::size_t>(bytesRead)) ? LoadResult::LOADED
                                                                             : LoadResult::TOO_SHORT;
}
