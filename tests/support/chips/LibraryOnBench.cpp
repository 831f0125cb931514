#include "LibraryOnBench.h"

#include <gtest/gtest.h>

#include <filesystem>

LibraryOnBench::LibraryOnBench(const std::string& benchText, const std::vector<unsigned char>& chipImage) {
    if (!chipImage.empty()) bench.WriteImage("chip.bin", chipImage);
    bench.WriteBench(benchText);
    // A copy of its own is a new library to the loader, with a fresh state
    // that reads this bench, whether or not an earlier instance in this process
    // was really unloaded.
    const std::string name = ProgrammerLibrary::LibraryFileName();
    std::filesystem::copy_file(BEXIL_BUILD_DIR "/" + name, bench.File(name));
    if (library.LoadFile(bench.File(name)) != ProgrammerLibrary::LOADED)
        ADD_FAILURE() << "cannot bind the driver library";
}

LibraryOnBench::~LibraryOnBench() {
    library.Unload();
}
