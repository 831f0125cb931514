// Bit work of the panel: the pin word of SetPins and the bit order of SPI bytes.
#ifndef BEXIL_TESTPANEL_PANEL_BITS_H
#define BEXIL_TESTPANEL_PANEL_BITS_H

#include <array>
#include <cstdint>

#include "BitOrder.h"

// Pins D, C, I, L, P, R, S, T in this order.
constexpr int pinCount = 8;

// The QSetPins word for the selected list positions (0 high impedance, 1 low,
// 2 high): position + 1 in two bits per pin, pin D in bits 0 and 1.
uint32_t PinWord(const std::array<int, pinCount>& positions);

#endif
