// Chip images for tests.
#ifndef BEXIL_TEST_CHIP_BYTES_H
#define BEXIL_TEST_CHIP_BYTES_H

#include <cstddef>
#include <vector>

// Recognisable bytes, different for every seed.
std::vector<unsigned char> Pattern(std::size_t size, unsigned seed);
// Between a word-wide chip's layout (low byte first) and the editor's (high
// byte first).
std::vector<unsigned char> SwapWordBytes(std::vector<unsigned char> bytes);

#endif
