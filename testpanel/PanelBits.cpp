#include "PanelBits.h"

uint32_t PinWord(const std::array<int, pinCount>& positions) {
    uint32_t word = 0;
    for (int pin = 0; pin < pinCount; ++pin) {
        // A list without a selection counts as high impedance.
        const uint32_t code = positions[pin] < 0 ? 1u : static_cast<uint32_t>(positions[pin] + 1) & 3u;
        word |= code << (2 * pin);
    }
    return word;
}

uint8_t ReverseBits(uint8_t value) {
    uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (value & (1u << bit)) reversed |= static_cast<uint8_t>(1u << (7 - bit));
    }
    return reversed;
}
