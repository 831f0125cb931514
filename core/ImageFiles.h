// The memory image of a device model in binary and Intel HEX files: the bytes
// a file holds, and loading a file into the image.
#ifndef BEXIL_IMAGE_FILES_H
#define BEXIL_IMAGE_FILES_H

#include <vector>

#include <wx/string.h>

class DeviceModel;

enum class ImageFormat { Binary, IntelHex };

enum class LoadResult {
    LOADED,
    CANNOT_OPEN,
    // A binary file that ended before the image was full: the whole words it
    // held are in the image.
    TOO_SHORT,
};

// Intel HEX for a path ending in ".hex" (in any case), binary otherwise.
ImageFormat FormatOfPath(const wxString& path);

// The file image (binary), or its Intel HEX records (CR LF lines).
std::vector<unsigned char> ImageFileBytes(DeviceModel& device, ImageFormat format);

// Reads the file into the image over what is there (callers clear it first).
LoadResult LoadImageFile(DeviceModel& device, const wxString& path, ImageFormat format);

#endif
