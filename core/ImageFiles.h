// The memory image of a device model in binary, Intel HEX and Motorola
// S-record files: the bytes a file holds, and loading a file into the image.
#ifndef BEXIL_IMAGE_FILES_H
#define BEXIL_IMAGE_FILES_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "IntelHexFile.h"

class DeviceModel;

// The S-record formats differ only in the data records they write: those
// the name asks for (S19 16-bit, S28 24-bit, S37 32-bit addresses), or the
// narrowest that hold the chip (SRecord); wider ones when the chip needs
// them. They all read alike.
enum class ImageFormat { Binary, IntelHex, SRecord, SRecordS19, SRecordS28, SRecordS37 };

bool IsSRecord(ImageFormat format);

enum class LoadResult {
    LOADED,
    // Missing, unreadable or not a regular file.
    CANNOT_OPEN,
    // A binary file longer or shorter than the file image.
    WRONG_LENGTH,
    // A text file without a single record of its format.
    NO_RECORDS,
};

struct LoadReport {
    LoadResult result = LoadResult::CANNOT_OPEN;
    ImageFormat format = ImageFormat::Binary;
    // Why the file could not be read (CANNOT_OPEN).
    std::string error;
    // The length of a binary file.
    long long fileSize = 0;
    // What was wrong in a text file that loaded nonetheless.
    RecordProblems problems;
    // Which bytes of the file image a text file gave (a binary file gives
    // every byte: empty).
    std::vector<bool> coverage;
};

// The format a file's name asks for, in any case: Intel HEX for ".hex",
// ".ihex" and ".ihx"; S-record for ".srec", ".mot", ".s19", ".s28" and
// ".s37"; binary for ".bin"; none for any other name.
std::optional<ImageFormat> FormatOfName(const std::string& path);
// The format of a file named without any other choice (on a command line):
// its name's, binary for a name that asks for none.
ImageFormat FormatOfPath(const std::string& path);

// The file image (binary), or its Intel HEX or S-record records (CR LF
// lines; an S-record file's header carries the chip's name).
std::vector<unsigned char> ImageFileBytes(DeviceModel& device, ImageFormat format);

// Reads the file into a new, cleared image; only a good file replaces the
// device's image, any other leaves it as it was. Never holds more than the
// image and one line of the file, whatever the file's size.
LoadReport LoadImageFile(DeviceModel& device, const std::string& path, ImageFormat format);

// The problems of a loaded text file as a sentence part: "3 records
// with a wrong checksum, 16 bytes beyond the 24LC02 dropped"; empty when none.
std::string LoadWarnings(DeviceModel& device, const LoadReport& report);

// Why a load failed, as a sentence part: "No such file or directory", "the
// file has 100 bytes, the 24LC02 holds 256".
std::string LoadProblem(DeviceModel& device, const LoadReport& report);

#endif
