/*
 * Builds chip images in memory, each computed purely from its arguments or constants, so repeated
 * calls give equal bytes.
 */
#include "ChipBytes.h"

#include <utility>

std::vector<unsigned char> Pattern(std::size_t size, unsigned seed) {
    std::vector<unsigned char> bytes(size);
    // Byte 0 for seed 3 is 93 (0x5D). Since 256 * 7 is 0 modulo 256, only the i >> 8 term keeps
    // successive 256-byte pages from repeating.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + seed * 31 + (i >> 8));
    return bytes;
}

std::vector<unsigned char> SwapWordBytes(std::vector<unsigned char> bytes) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

std::vector<FlashReadCase> ReadCasesM25P80() {
    constexpr std::size_t chipSize = 1048576;
    std::vector<unsigned char> known = Pattern(chipSize, 3);
    known[0] = 0x5A;
    known[1] = 0x01;
    known[2] = 0x80;
    known[chipSize - 1] = 0xC3;
    std::vector<unsigned char> bitSevenClear(chipSize, 0xFF);
    bitSevenClear[2] = 0x7F;
    return {
        {"known image", known, {"5A", "01", "1", "C3"}},
        {"erased chip", {}, {"FF", "FF", "1", "FF"}},
        {"bit 7 of the third byte clear", bitSevenClear, {"FF", "FF", "0", "FF"}},
    };
}
