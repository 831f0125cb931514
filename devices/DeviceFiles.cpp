// The memory image in binary and Intel HEX files, as the user sees it: an
// error box with the reason for a failure, a log line for a success.
#include <wx/msgdlg.h>

#include "BinaryFile.h"
#include "Device.h"
#include "ImageFiles.h"

namespace {
void ShowSaveFailure(const wxString& path, const std::string& reason) {
    wxMessageBox("Save file failed: " + wxString::FromUTF8(reason) + ".\n" + path, "Save file",
                 wxOK | wxICON_ERROR);
}
void ShowOpenFailure(const wxString& path, const std::string& reason) {
    wxMessageBox("Open file failed: " + wxString::FromUTF8(reason) + ".\n" + path, "Open",
                 wxOK | wxICON_ERROR);
}

bool SaveImage(Device& device, const wxString& path, ImageFormat format) {
    std::string error;
    if (!WriteBinaryFile(path, ImageFileBytes(device, format), error)) {
        ShowSaveFailure(path, error);
        return false;
    }
    device.Log("File saved: " + path);
    return true;
}

bool LoadImage(Device& device, const wxString& path, ImageFormat format) {
    const LoadReport report = LoadImageFile(device, path, format);
    if (report.result != LoadResult::LOADED) {
        ShowOpenFailure(path, LoadProblem(device, report));
        return false;
    }
    device.Log("File loaded: " + path);
    // Loaded all the same, as far as it goes; the user must know what to check.
    const std::string warnings = LoadWarnings(device, report);
    if (!warnings.empty()) {
        device.Log("The file was loaded with problems: " + wxString::FromUTF8(warnings) + ".");
        wxMessageBox("The file was loaded, but it has problems: " + wxString::FromUTF8(warnings) +
                         ".\nCheck the memory before writing it.\n" + path,
                     "Open", wxOK | wxICON_WARNING);
    }
    return true;
}
}  // namespace

bool Device::SaveBinary(wxString path) {
    return SaveImage(*this, path, ImageFormat::Binary);
}

bool Device::SaveIntelHex(wxString path) {
    return SaveImage(*this, path, ImageFormat::IntelHex);
}

bool Device::LoadBinary(wxString path) {
    return LoadImage(*this, path, ImageFormat::Binary);
}

bool Device::LoadIntelHex(wxString path) {
    return LoadImage(*this, path, ImageFormat::IntelHex);
}
