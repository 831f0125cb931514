// The memory image in binary, Intel HEX and S-record files, as the user sees it: File
// Open and Save As with their dialogs, an error box with the reason for a
// failure, a log line for a success.
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "BinaryFile.h"
#include "Device.h"
#include "FileSystemPath.h"
#include "ImageFiles.h"

namespace {
// The file dialogs' filters: a file's name decides its format, the filter
// only when the name has no extension of an image file.
const char* const kImageFileFilter =
    "Binary files (*.bin)|*.bin|Intel-hex files (*.hex;*.ihex;*.ihx)|*.hex;*.ihex;*.ihx|"
    "Motorola S-record (*.srec;*.s19;*.s28;*.s37;*.mot)|*.srec;*.s19;*.s28;*.s37;*.mot|All files (*)|*";
enum ImageFilter { BINARY_FILTER = 0, INTEL_HEX_FILTER = 1, S_RECORD_FILTER = 2 };
// Where the file dialogs start: the folder of the file opened or saved last.
const char* const kFolderKey = "/Main/ImageFolder";

ImageFormat FormatOfChoice(const wxString& path, int filter) {
    if (const std::optional<ImageFormat> byName = FormatOfName(FileSystemPath(path))) return *byName;
    if (filter == INTEL_HEX_FILTER) return ImageFormat::IntelHex;
    if (filter == S_RECORD_FILTER) return ImageFormat::SRecord;
    return ImageFormat::Binary;
}

// The extension a bare name takes from its filter; empty for "All files".
wxString ExtensionOfFilter(int filter) {
    switch (filter) {
        case BINARY_FILTER:
            return "bin";
        case INTEL_HEX_FILTER:
            return "hex";
        case S_RECORD_FILTER:
            return "srec";
        default:
            return wxString();
    }
}

// Shows a file dialog; the path chosen, or empty. The folder is remembered.
wxString AskImagePath(Device& device, const wxString& title, long style, int* filter) {
    wxFileDialog dialog(nullptr, title, device.config->Read(kFolderKey, wxString()), wxEmptyString,
                        kImageFileFilter, style);
    if (dialog.ShowModal() != wxID_OK) return wxString();
    *filter = dialog.GetFilterIndex();
    const wxString path = dialog.GetPath();
    device.config->Write(kFolderKey, wxFileName(path).GetPath());
    return path;
}

// A name without an extension gets the filter's; a file of the name it then
// has is replaced only when the user says so (the dialog asked about the
// name without it).
wxString SavePathOfChoice(const wxString& path, int filter) {
    wxFileName name(path);
    const wxString extension = ExtensionOfFilter(filter);
    if (name.HasExt() || extension.empty()) return path;
    name.SetExt(extension);
    const wxString extended = name.GetFullPath();
    if (!name.Exists()) return extended;
    wxMessageDialog question(nullptr, "\"" + name.GetFullName() + "\" already exists. Replace it?",
                             "Save file", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    return question.ShowModal() == wxID_YES ? extended : wxString();
}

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
    if (!WriteBinaryFile(FileSystemPath(path), ImageFileBytes(device.Model(), format), error)) {
        ShowSaveFailure(path, error);
        return false;
    }
    device.Log("File saved: " + path);
    return true;
}

bool LoadImage(Device& device, const wxString& path, ImageFormat format) {
    const LoadReport report = LoadImageFile(device.Model(), FileSystemPath(path), format);
    if (report.result != LoadResult::LOADED) {
        ShowOpenFailure(path, LoadProblem(device.Model(), report));
        return false;
    }
    device.Log("File loaded: " + path);
    // Loaded all the same, as far as it goes; the user must know what to check.
    const std::string warnings = LoadWarnings(device.Model(), report);
    if (!warnings.empty()) {
        device.Log("The file was loaded with problems: " + wxString::FromUTF8(warnings) + ".");
        wxMessageBox("The file was loaded, but it has problems: " + wxString::FromUTF8(warnings) +
                         ".\nCheck the memory before writing it.\n" + path,
                     "Open", wxOK | wxICON_WARNING);
    }
    return true;
}
}  // namespace

void Device::OpenFile() {
    int filter = BINARY_FILTER;
    const wxString path = AskImagePath(*this, "Open file", wxFD_OPEN | wxFD_FILE_MUST_EXIST, &filter);
    if (path.empty()) return;
    // The editors may hold edits that are not in the image yet: they are
    // left alone unless the file replaced the image.
    if (!LoadImage(*this, path, FormatOfChoice(path, filter))) return;
    RefreshBitAliases();
    WriteEditors();
    MarkEditorsUnchanged();
}

void Device::SaveFile() {
    int filter = BINARY_FILTER;
    wxString path = AskImagePath(*this, "Save file", wxFD_SAVE | wxFD_OVERWRITE_PROMPT, &filter);
    if (!path.empty()) path = SavePathOfChoice(path, filter);
    if (path.empty()) return;
    ReadEditors();
    if (SaveImage(*this, path, FormatOfChoice(path, filter))) MarkEditorsUnchanged();
}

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
