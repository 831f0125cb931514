#include "ProgrammerLibrary.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>

#include <cstdint>
#else
#include <unistd.h>
#endif

namespace {
std::filesystem::path PathOf(const std::string& text) {
    return std::filesystem::u8path(text);
}

std::string TextOf(const std::filesystem::path& path) {
    return path.u8string();
}

// The running program's file, absolute; empty when the system does not say.
std::filesystem::path ExecutablePath() {
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::filesystem::path(buffer.substr(0, length));
        buffer.resize(buffer.size() * 2);
    }
#elif defined(__APPLE__)
    uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) return {};
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical(buffer.c_str(), error);
    return error ? std::filesystem::path() : program;
#else
    char buffer[4096];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    return std::filesystem::path(std::string(buffer, static_cast<std::size_t>(length)));
#endif
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}
}  // namespace

std::string ProgrammerLibrary::LibraryFileName() {
#ifdef _WIN32
    return BEXIL_LIBRARY_BASE_NAME ".dll";
#elif defined(__APPLE__)
    return "lib" BEXIL_LIBRARY_BASE_NAME ".dylib";
#else
    return "lib" BEXIL_LIBRARY_BASE_NAME ".so";
#endif
}

std::string ProgrammerLibrary::LibraryPathBesideProgram() {
    // An absolute path: neither the working directory nor any search path can
    // put another file in the library's place.
    return TextOf(ExecutablePath().parent_path() / PathOf(LibraryFileName()));
}

std::string ProgrammerLibrary::LibraryPath() {
    const std::string beside = LibraryPathBesideProgram();
    if (IsFile(PathOf(beside))) return beside;
#ifdef BEXIL_INSTALLED_LIBRARY_DIR
    // Installed: the programs in bin/, the library in a folder of its own under lib/.
    // The program's folder is absolute: only the dots are resolved, never against the working directory.
    const std::filesystem::path installed =
        (PathOf(beside).parent_path() / PathOf(BEXIL_INSTALLED_LIBRARY_DIR) / PathOf(LibraryFileName()))
            .lexically_normal();
    if (IsFile(installed)) return TextOf(installed);
#endif
    return beside;
}

int ProgrammerLibrary::Load() {
    return LoadFile(LibraryPath());
}

int ProgrammerLibrary::LoadFile(const std::string& path) {
    Unload();
    if (!PathOf(path).is_absolute()) return FILE_NOT_LOADED;
#ifdef _WIN32
    // The library's own dependencies come from the program's folder and the
    // system folders only, never from the working directory.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
#endif
    if (!library.Load(path)) return FILE_NOT_LOADED;

        // Every name is looked up, so that every missing one is noted.
#define BEXIL_LOOK_UP(result, name, parameters)                                      \
    {                                                                                \
        std::string reason;                                                          \
        name = reinterpret_cast<BexilCommand_##name>(library.Symbol(#name, reason)); \
        if (!name) missingEntryPoints.push_back({#name, reason});                    \
    }
    BEXIL_BOUND_COMMANDS(BEXIL_LOOK_UP)
#undef BEXIL_LOOK_UP

    return missingEntryPoints.empty() ? LOADED : ENTRY_POINT_MISSING;
}

void ProgrammerLibrary::Unload() {
    if (!library.IsLoaded()) return;
    library.Unload();
    missingEntryPoints.clear();
#define BEXIL_FORGET(result, name, parameters) name = nullptr;
    BEXIL_BOUND_COMMANDS(BEXIL_FORGET)
#undef BEXIL_FORGET
}
