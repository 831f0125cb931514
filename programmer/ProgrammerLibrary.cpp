#include "ProgrammerLibrary.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#ifdef __WINDOWS__
#include <windows.h>
#endif

wxString ProgrammerLibrary::LibraryFileName() {
    return wxDynamicLibrary::CanonicalizeName(BEXIL_LIBRARY_BASE_NAME, wxDL_LIBRARY);
}

wxString ProgrammerLibrary::LibraryPathBesideProgram() {
    // An absolute path: neither the working directory nor any search path can
    // put another file in the library's place.
    const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
    return wxFileName(program.GetPath(), LibraryFileName()).GetFullPath();
}

wxString ProgrammerLibrary::LibraryPath() {
    const wxString beside = LibraryPathBesideProgram();
    if (wxFileName::FileExists(beside)) return beside;
#ifdef BEXIL_INSTALLED_LIBRARY_DIR
    // Installed: the programs in bin/, the library in a folder of its own under lib/.
    wxFileName installed(wxFileName(beside).GetPath() + wxFILE_SEP_PATH + BEXIL_INSTALLED_LIBRARY_DIR,
                         LibraryFileName());
    // The program's folder is absolute: only the dots are resolved, never against the working directory.
    installed.Normalize(wxPATH_NORM_DOTS);
    if (installed.FileExists()) return installed.GetFullPath();
#endif
    return beside;
}

int ProgrammerLibrary::Load() {
    return LoadFile(LibraryPath());
}

int ProgrammerLibrary::LoadFile(const wxString& path) {
#ifdef __WINDOWS__
    // The library's own dependencies come from the program's folder and the
    // system folders only, never from the working directory.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
#endif
    if (!library.Load(path, wxDL_NOW | wxDL_QUIET)) return FILE_NOT_LOADED;

    bool complete = true;
    // Every name is looked up, so the log names every missing one.
#define BEXIL_LOOK_UP(result, name, parameters)                                  \
    name = reinterpret_cast<BexilCommand_##name>(library.GetSymbol(wxS(#name))); \
    complete = complete && name != nullptr;
    BEXIL_BOUND_COMMANDS(BEXIL_LOOK_UP)
#undef BEXIL_LOOK_UP

    return complete ? LOADED : ENTRY_POINT_MISSING;
}

void ProgrammerLibrary::Unload() {
    if (!library.IsLoaded()) return;
    library.Unload();
#define BEXIL_FORGET(result, name, parameters) name = nullptr;
    BEXIL_BOUND_COMMANDS(BEXIL_FORGET)
#undef BEXIL_FORGET
}
