/*
 * Keeps at most one library in `handle`, through the Windows loader or dlopen. Load lets the
 * earlier one go first, so a failed load leaves none held. Pointers got from Symbol must not be
 * used after Unload, another Load or destruction.
 */
#include "SharedLibrary.h"

#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#else
#include <dlfcn.h>
#endif

SharedLibrary::~SharedLibrary() {
    Unload();
}

#ifdef _WIN32
namespace {
std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    // The system allocates the text, hence the LocalFree below; inserts such as %1 stay as they
    // are, since no arguments are passed.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message(text ? text : "", length);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    return message;
}
}  // namespace

bool SharedLibrary::Load(const std::string& path) {
    Unload();
    handle = LoadLibraryW(std::filesystem::u8path(path).wstring().c_str());
    return handle != nullptr;
}

void* SharedLibrary::Symbol(const char* name, std::string& reason) const {
    if (!handle) return nullptr;
    void* symbol = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
    // Read at once, before another system call can replace the error code.
    if (!symbol) reason = SystemMessage(GetLastError());
    return symbol;
}

void SharedLibrary::Unload() {
    if (!handle) return;
    FreeLibrary(static_cast<HMODULE>(handle));
    handle = nullptr;
}
#else
bool SharedLibrary::Load(const std::string& path) {
    Unload();
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle != nullptr;
}

void* SharedLibrary::Symbol(const char* name, std::string& reason) const {
    if (!handle) return nullptr;
    // Clears any older error, so the text read below belongs to this dlsym.
    dlerror();
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        const char* error = dlerror();
        reason = error ? error : "";
    }
    return symbol;
}

void SharedLibrary::Unload() {
    if (!handle) return;
    dlclose(handle);
    // Null makes a repeated Unload, as from the destructor, do nothing.
    handle = nullptr;
}
#endif
