/*
 * Creates uniquely named folders that vanish with their objects, points the home variables of the
 * environment into such a folder for a while, and reads or writes whole files in binary.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bexil-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot create a temporary folder");
    path = buffer.data();
}

TempFolder::~TempFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

namespace {
// The result tells an unset variable from an empty one, so Restore can unset it again.
bool Remember(const char* name, std::string& value) {
    const char* old = std::getenv(name);
    if (old) value = old;
    return old != nullptr;
}

void Restore(const char* name, bool had, const std::string& value) {
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}
}  // namespace

// The old values are saved in the initialisers, before the body overwrites the variables.
TempHome::TempHome()
    : hadHome(Remember("HOME", oldHome)),
      hadData(Remember("XDG_DATA_HOME", oldData)),
      hadConfig(Remember("XDG_CONFIG_HOME", oldConfig)) {
    setenv("HOME", folder.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", folder.File(".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.File(".config").c_str(), 1);
}

TempHome::~TempHome() {
    Restore("HOME", hadHome, oldHome);
    Restore("XDG_DATA_HOME", hadData, oldData);
    Restore("XDG_CONFIG_HOME", hadConfig, oldConfig);
}

// A file that cannot be opened reads as an empty string.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void WriteWholeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}
