/*
 * Writes the chip image, unless it is empty, and the bench text, and then loads the driver
 * library, which the destructor unloads again.
 */
#include "DeviceOnBench.h"

#include <gtest/gtest.h>

DeviceOnBench::DeviceOnBench(const std::string& benchText, const std::vector<unsigned char>& chipImage) {
    if (!chipImage.empty()) bench.WriteImage("chip.bin", chipImage);
    bench.WriteBench(benchText);
    if (library.LoadFile(BEXIL_BUILD_DIR "/" + ProgrammerLibrary::LibraryFileName()) !=
        ProgrammerLibrary::LOADED)
        ADD_FAILURE() << "cannot bind the driver library";
}

DeviceOnBench::~DeviceOnBench() {
    library.Unload();
}
