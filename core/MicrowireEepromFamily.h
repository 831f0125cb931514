// The 93xx Microwire serial EEPROMs (CS on P, CLK on C, DI on D, DO on I):
// the family and its rows, and the memory a row holds with its settings.
#ifndef BEXIL_MICROWIRE_EEPROM_FAMILY_H
#define BEXIL_MICROWIRE_EEPROM_FAMILY_H

#include <vector>

#include "ChipDescription.h"
#include "ChipSettings.h"

namespace MicrowireEepromFamily {
// The flag of a part whose ORG pin chooses its organisation: set, words.
extern const char* const organisationSetting;

// Every member, smallest first, each size as A, B and C part.
const std::vector<ChipDescription>& Rows();

// Whether the part holds 16-bit words: a B part always, an A part never, a C
// part when its ORG pin is high.
bool HoldsWords(const ChipDescription& row, const ChipSettings& settings);
// The address bits a command carries on the wire with these settings.
int AddressBits(const ChipDescription& row, const ChipSettings& settings);
// The memory the part holds with these settings: the same bits as bytes or as words.
MemoryShape Memory(const ChipDescription& row, const ChipSettings& settings);
}  // namespace MicrowireEepromFamily

#endif
