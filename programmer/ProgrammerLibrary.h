// The driver library bound at run time: its 37 entry points, the serial
// number of the programmer the user selected, and the loaded library.
#ifndef BEXIL_PROGRAMMER_LIBRARY_H
#define BEXIL_PROGRAMMER_LIBRARY_H

#include <string>
#include <vector>

#include "BexilCommands.h"
#include "SharedLibrary.h"

struct ProgrammerLibrary {
#define BEXIL_ENTRY_POINT(result, name, parameters) BexilCommand_##name name = nullptr;
    BEXIL_BOUND_COMMANDS(BEXIL_ENTRY_POINT)
#undef BEXIL_ENTRY_POINT

    // -1 selects the default programmer, which is also what QOpenProg receives for it.
    int32_t programmerSN = -1;

    SharedLibrary library;

    enum LoadResult { LOADED = 0, FILE_NOT_LOADED = 1, ENTRY_POINT_MISSING = 2 };

    // An entry point the bound library lacks, and the loader's reason.
    struct MissingEntryPoint {
        std::string name;
        std::string reason;
    };
    // Every one the last load found missing, in the order they were looked up.
    std::vector<MissingEntryPoint> missingEntryPoints;

    // Binds the library that lies beside the running program or, for an
    // installed program, in the suite's library folder (LibraryPath).
    int Load();
    // Binds the library file at an absolute path (UTF-8); a relative one,
    // which the loader would look for in a search path or the working
    // directory, is not loaded. Every entry point is looked up, each missing
    // one noted in missingEntryPoints.
    int LoadFile(const std::string& path);
    // Lets the library go and forgets its entry points; nothing when none is bound.
    void Unload();

    // "libbexil.so" here, "bexil.dll" on Windows.
    static std::string LibraryFileName();
    // The library's path beside the running program.
    static std::string LibraryPathBesideProgram();
    // The path Load binds: beside the program when a file is there, else the
    // installed library folder relative to the program's folder when a file
    // is there, else beside the program. Always absolute.
    static std::string LibraryPath();
};

#endif
