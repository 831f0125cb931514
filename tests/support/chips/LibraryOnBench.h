// The simulated box of a test: the bench file and the chip image in a
// temporary folder, the library pointed at it, and a private copy of the
// library bound, so that every test starts from a fresh library state.
#ifndef BEXIL_TEST_LIBRARY_ON_BENCH_H
#define BEXIL_TEST_LIBRARY_ON_BENCH_H

#include <string>
#include <vector>

#include "BenchFolder.h"
#include "ProgrammerLibrary.h"

class LibraryOnBench {
  public:
    // Writes the bench file and the chip image (when given) into the bench
    // folder, points the library at it and binds a private copy of the library.
    explicit LibraryOnBench(const std::string& benchText, const std::vector<unsigned char>& chipImage = {});
    virtual ~LibraryOnBench();
    LibraryOnBench(const LibraryOnBench&) = delete;
    LibraryOnBench& operator=(const LibraryOnBench&) = delete;

    // The chip image the bench text names chip.bin.
    std::vector<unsigned char> Chip() const { return bench.ReadImage("chip.bin"); }

    BenchFolder bench;
    ProgrammerLibrary library;
};

#endif
