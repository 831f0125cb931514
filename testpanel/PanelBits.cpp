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
