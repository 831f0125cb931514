// One whole 1 MiB M25P80 read through the library as a process of its own,
// the data written to a file: timed from outside beside another program's
// whole-process read (see flash-read-vs-anchor). The bench comes from
// BEXIL_BENCH, as for any program using the library.
#include <cstdio>

#include "WholeFlashRead.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.bin\n", argv[0]);
        return 2;
    }
    const std::vector<uint8_t> data = ReadWholeFlash();
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(data.data(), 1, data.size(), out) == data.size();
    return (std::fclose(out) == 0 && written) ? 0 : 1;
}
