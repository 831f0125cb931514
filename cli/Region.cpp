/*
 * Reads numbers from the command line and fits an offset and a length into a chip. Missing values
 * are filled in first, then each bound is checked in an order that keeps the unsigned subtractions
 * from wrapping. Problems come back as text for the user, and an empty text means the region may
 * be used.
 */
#include "Region.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "ChipDescription.h"
#include "ChipListing.h"

namespace {
std::string Hex(std::size_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%zX", value);
    return text;
}
}  // namespace

// "0x10" gives 16 and "010" gives 10, not octal 8. A bare "0x" is too short to count as
// hexadecimal and fails on its x. `value` is set only on success.
bool ParseAddress(const std::string& text, uint32_t& value) {
    const bool hexadecimal = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hexadecimal ? text.substr(2) : text;
    // std::strtoull would skip blanks, accept a sign and stop quietly at a stray letter, so only
    // pure digits get that far.
    if (digits.empty() ||
        digits.find_first_not_of(hexadecimal ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        return false;
    // std::strtoull sets errno on overflow but does not clear it, so an old ERANGE would look like
    // a new one.
    errno = 0;
    const unsigned long long parsed = std::strtoull(digits.c_str(), nullptr, hexadecimal ? 16 : 10);
    if (errno == ERANGE || parsed > UINT32_MAX) return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

std::string RegionOfChip(const Request& request, const ChipDescription& chipRow, Region& region) {
    const std::size_t chipBytes = ChipBytes(chipRow);
    region.offset = request.offset.value_or(0);
    const std::string chip = std::string(" the ") + chipRow.name;
    if (region.offset >= chipBytes)
        return "--offset " + Hex(region.offset) + " is beyond" + chip + " (" + std::to_string(chipBytes) +
               " bytes)";
    region.length = request.length.value_or(chipBytes - region.offset);
    if (region.length == 0) return "--length 0: the region holds no byte";
    // Compared with what is left after the offset, so no sum can overflow. On 256 bytes, offset
    // 0xF0 leaves 16, and length 0x20 is refused.
    if (region.length > chipBytes - region.offset)
        return "--offset " + Hex(region.offset) + " --length " + Hex(region.length) + " ends beyond" + chip +
               " (" + std::to_string(chipBytes) + " bytes)";
    return {};
}
