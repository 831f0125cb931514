// A file's name from the toolkit as the core's file code takes it: the bytes
// the system's file calls take, as the toolkit converts file names (UTF-8 on
// Linux with a UTF-8 locale); UTF-8 on Windows.
#ifndef BEXIL_FILE_SYSTEM_PATH_H
#define BEXIL_FILE_SYSTEM_PATH_H

#include <string>

#include <wx/string.h>

inline std::string FileSystemPath(const wxString& path) {
#ifdef __WINDOWS__
    return path.utf8_string();
#else
    return std::string(path.fn_str());
#endif
}

#endif
