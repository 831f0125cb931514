// The driver library bound at run time: its 37 entry points, the serial
// number of the programmer the user selected, and the loaded library.
#ifndef BEXIL_PROGRAMMER_LIBRARY_H
#define BEXIL_PROGRAMMER_LIBRARY_H

#include <wx/dynlib.h>
#include <wx/string.h>

#include "BexilCommands.h"

struct ProgrammerLibrary {
#define BEXIL_ENTRY_POINT(result, name, parameters) BexilCommand_##name name = nullptr;
    BEXIL_BOUND_COMMANDS(BEXIL_ENTRY_POINT)
#undef BEXIL_ENTRY_POINT

    // -1 selects the default programmer, which is also what QOpenProg receives for it.
    int32_t programmerSN = -1;

    wxDynamicLibrary library;

    enum LoadResult { LOADED = 0, FILE_NOT_LOADED = 1, ENTRY_POINT_MISSING = 2 };

    // Binds the library that lies beside the running program or, for an
    // installed program, in the suite's library folder (LibraryPath).
    int Load();
    // Binds the library file at an absolute path.
    int LoadFile(const wxString& path);
    void Unload();

    // "libbexil.so" here, "bexil.dll" on Windows.
    static wxString LibraryFileName();
    // The library's path beside the running program.
    static wxString LibraryPathBesideProgram();
    // The path Load binds: beside the program when a file is there, else the
    // installed library folder relative to the program's folder when a file
    // is there, else beside the program. Always absolute.
    static wxString LibraryPath();
};

#endif
