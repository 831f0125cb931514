// A shared library bound at run time and held while this object lives:
// dlopen on POSIX, LoadLibraryW on Windows.
#ifndef BEXIL_SHARED_LIBRARY_H
#define BEXIL_SHARED_LIBRARY_H

#include <string>

class SharedLibrary {
  public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Binds the file at `path` (UTF-8) with every symbol resolved now,
    // letting go of the one held before; false when it cannot be loaded.
    bool Load(const std::string& path);
    bool IsLoaded() const { return handle != nullptr; }
    // The exported symbol of that name; null, with the loader's reason in
    // `reason`, when the library has none.
    void* Symbol(const char* name, std::string& reason) const;
    // Lets the library go; nothing when none is loaded.
    void Unload();

  private:
    void* handle = nullptr;
};

#endif
