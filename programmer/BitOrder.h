// The shift commands move a byte least significant bit first; chips that
// expect the most significant bit first get and give every byte mirrored.
#ifndef BEXIL_BIT_ORDER_H
#define BEXIL_BIT_ORDER_H

#include <array>
#include <cstdint>

// Bit k of the byte becomes bit 7 - k (0x03 becomes 0xC0).
// Halves, then quarters, then neighbours swap places: a few instructions,
// which the compiler can apply to many bytes at once.
constexpr uint8_t ReverseBits(uint8_t value) {
    unsigned v = value;
    v = ((v & 0xF0u) >> 4) | ((v & 0x0Fu) << 4);
    v = ((v & 0xCCu) >> 2) | ((v & 0x33u) << 2);
    v = ((v & 0xAAu) >> 1) | ((v & 0x55u) << 1);
    return static_cast<uint8_t>(v);
}

// ReverseBits of every byte, for the loops that mirror a megabyte.
constexpr std::array<uint8_t, 256> reversedBytes = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned value = 0; value < 256; ++value) table[value] = ReverseBits(static_cast<uint8_t>(value));
    return table;
}();

#endif
