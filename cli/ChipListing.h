// The catalogue as bexil shows it: a table of every chip (bexil chips), the
// families and their chips (bexil --help), one chip's size.
#ifndef BEXIL_CHIP_LISTING_H
#define BEXIL_CHIP_LISTING_H

#include <cstddef>
#include <string>
#include <vector>

struct ChipDescription;

// The rows whose name or family contains `filter` (any case), in the
// catalogue's order.
std::vector<const ChipDescription*> ChipsMatching(const std::string& filter);

// A heading and one aligned line per chip: name, family, bus, size, page,
// erase, identification; "-" where a fact is not known.
std::vector<std::string> ChipTable(const std::vector<const ChipDescription*>& chips);

// "24xx I2C EEPROM: 24LC01 24LC02 ...", one line per family, in the
// catalogue's order.
std::vector<std::string> ChipFamilies();

// The bytes of every memory of the chip.
std::size_t ChipBytes(const ChipDescription& chip);

#endif
