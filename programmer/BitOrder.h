// The shift commands move a byte least significant bit first; chips that
// expect the most significant bit first get and give every byte mirrored.
#ifndef BEXIL_BIT_ORDER_H
#define BEXIL_BIT_ORDER_H

#include <array>
#include <cstdint>

// Bit k of the byte becomes bit 7 - k (0x03 becomes 0xC0).
constexpr uint8_t ReverseBits(uint8_t value) {
    uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (value & (1u << bit)) reversed = static_cast<uint8_t>(reversed | (0x80u >> bit));
    }
    return reversed;
}

// ReverseBits of every byte, for the loops that mirror a megabyte.
constexpr std::array<uint8_t, 256> reversedBytes = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned value = 0; value < 256; ++value) table[value] = ReverseBits(static_cast<uint8_t>(value));
    return table;
}();

#endif
