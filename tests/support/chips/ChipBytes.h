// Chip images for tests.
#ifndef BEXIL_TEST_CHIP_BYTES_H
#define BEXIL_TEST_CHIP_BYTES_H

#include <cstddef>
#include <string>
#include <vector>

// Recognisable bytes, different for every seed.
std::vector<unsigned char> Pattern(std::size_t size, unsigned seed);
// Between a word-wide chip's layout (low byte first) and the editor's (high
// byte first).
std::vector<unsigned char> SwapWordBytes(std::vector<unsigned char> bytes);

// The whole M25P80 read of a chip and the four bit alias texts it shows
// ("first byte", "second byte", "bit 7 of third byte", "last byte").
struct FlashReadCase {
    const char* what;
    std::vector<unsigned char> chip;  // empty: no image file, an erased chip
    std::vector<std::string> aliases;
};
std::vector<FlashReadCase> ReadCasesM25P80();

#endif
