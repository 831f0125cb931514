// The memory image in binary and Intel HEX files, as the user sees it: an
// error box for a failure, a log line for a success.
#include <wx/msgdlg.h>

#include "BinaryFile.h"
#include "Device.h"
#include "ImageFiles.h"

namespace {
void ShowSaveFailure() {
    wxMessageBox("Save file failed.", "Save file", wxOK | wxICON_ERROR);
}
void ShowOpenFailure() {
    wxMessageBox("Open file failed.", "Open", wxOK | wxICON_ERROR);
}
}  // namespace

void Device::SaveBinary(wxString path) {
    if (!WriteBinaryFile(path, ImageFileBytes(*this, ImageFormat::Binary))) {
        ShowSaveFailure();
        return;
    }
    Log("File saved: " + path);
}

void Device::SaveIntelHex(wxString path) {
    if (!WriteBinaryFile(path, ImageFileBytes(*this, ImageFormat::IntelHex))) {
        ShowSaveFailure();
        return;
    }
    Log("File saved: " + path);
}

void Device::LoadBinary(wxString path) {
    if (LoadImageFile(*this, path, ImageFormat::Binary) != LoadResult::LOADED) {
        ShowOpenFailure();
        return;
    }
    Log("File loaded: " + path);
}

void Device::LoadIntelHex(wxString path) {
    if (LoadImageFile(*this, path, ImageFormat::IntelHex) != LoadResult::LOADED) {
        ShowOpenFailure();
        return;
    }
    Log("File loaded: " + path);
}
