// The memory image in binary and Intel HEX files. The file image holds the
// memories one after the other, each word least significant byte first, without
// the unused bytes of the word slots.
#include <wx/msgdlg.h>

#include "BinaryFile.h"
#include "Device.h"
#include "IntelHexFile.h"

namespace {
void ShowSaveFailure() {
    wxMessageBox("Save file failed.", "Save file", wxOK | wxICON_ERROR);
}
void ShowOpenFailure() {
    wxMessageBox("Open file failed.", "Open", wxOK | wxICON_ERROR);
}

// Calls visit(slot offset in data, file-image offset, word width) for every
// word in file-image order.
template <typename Visit>
void ForEachWord(Device& device, Visit visit) {
    std::size_t fileOffset = 0;
    for (int m = 0; m < device.GetMemoryCount(); ++m) {
        const int width = device.GetWordWidth(m);
        for (int w = 0; w < device.GetWordCount(m); ++w) {
            const std::size_t slot =
                (static_cast<std::size_t>(m) * device.maxWordCount + w) * device.maxWordWidth;
            visit(slot, fileOffset, static_cast<std::size_t>(width));
            fileOffset += width;
        }
    }
}

std::vector<unsigned char> FileImage(Device& device) {
    std::vector<unsigned char> image(
        static_cast<std::size_t>(device.GetMemoryOffset(device.GetMemoryCount())));
    ForEachWord(device, [&](std::size_t slot, std::size_t file, std::size_t width) {
        std::copy_n(&device.data[slot], width, &image[file]);
    });
    return image;
}

std::vector<std::size_t> MemorySizes(Device& device) {
    std::vector<std::size_t> sizes;
    for (int m = 0; m < device.GetMemoryCount(); ++m)
        sizes.push_back(static_cast<std::size_t>(device.GetWordCount(m)) * device.GetWordWidth(m));
    return sizes;
}
}  // namespace

void Device::SaveBinary(wxString path) {
    if (!WriteBinaryFile(path, FileImage(*this))) {
        ShowSaveFailure();
        return;
    }
    Log("File saved: " + path);
}

void Device::SaveIntelHex(wxString path) {
    if (!WriteIntelHexFile(path, FileImage(*this), MemorySizes(*this))) {
        ShowSaveFailure();
        return;
    }
    Log("File saved: " + path);
}

void Device::LoadBinary(wxString path) {
    std::vector<unsigned char> image = FileImage(*this);
    const long bytesRead = ReadBinaryFile(path, image);
    bool complete = bytesRead >= 0;
    // Only whole words are taken; the image stops at the first word the file cannot fill.
    if (complete) {
        ForEachWord(*this, [&](std::size_t slot, std::size_t file, std::size_t width) {
            if (!complete || file + width > static_cast<std::size_t>(bytesRead)) {
                complete = false;
                return;
            }
            std::copy_n(&image[file], width, &data[slot]);
        });
    }
    if (!complete) {
        ShowOpenFailure();
        return;
    }
    Log("File loaded: " + path);
}

void Device::LoadIntelHex(wxString path) {
    std::vector<unsigned char> image = FileImage(*this);
    if (!ReadIntelHexFile(path, image)) {
        ShowOpenFailure();
        return;
    }
    ForEachWord(*this, [&](std::size_t slot, std::size_t file, std::size_t width) {
        std::copy_n(&image[file], width, &data[slot]);
    });
    Log("File loaded: " + path);
}
