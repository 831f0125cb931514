// --offset and --length: the part of a chip an action and its file cover.
#ifndef BEXIL_REGION_H
#define BEXIL_REGION_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "Request.h"

struct Region {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// A number as users write addresses: hexadecimal after 0x, else decimal;
// false when it is neither or does not fit 32 bits.
bool ParseAddress(const std::string& text, uint32_t& value);

// The region the request asks for on the chip: the whole chip without
// --offset and --length. Empty when it fits; else why not.
std::string RegionOfChip(const Request& request, const ChipDescription& chip, Region& region);

#endif
