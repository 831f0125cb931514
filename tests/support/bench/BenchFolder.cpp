/*
 * Gives a test its own temporary folder and ties the BEXIL_BENCH variable to the folder's
 * lifetime.
 */
#include "BenchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

BenchFolder::BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bexil-bench-XXXXXX").string();
    // mkdtemp replaces the six X in place, so the string must be writable and holds the real path
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

BenchFolder::~BenchFolder() {
    unsetenv("BEXIL_BENCH");
    // With an error code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void BenchFolder::WriteBench(const std::string& iniText) {
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // variable names it.
    std::ofstream(File("bench.ini"), std::ios::binary) << iniText;
    setenv("BEXIL_BENCH", File("bench.ini").c_str(), 1);
}

void BenchFolder::WriteImage(const std::string& name, const std::vector<uint8_t>& contents) {
    std::ofstream out(File(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
}

std::vector<uint8_t> BenchFolder::ReadImage(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool BenchFolder::Exists(const std::string& name) const {
    return std::filesystem::exists(File(name));
}
