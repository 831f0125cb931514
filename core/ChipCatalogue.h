// The supported chips, in the order of the programmer's Device menu, and the
// plain device that publishes the defaults.
#ifndef BEXIL_CHIP_CATALOGUE_H
#define BEXIL_CHIP_CATALOGUE_H

#include <vector>

#include <wx/string.h>

#include "ChipDescription.h"

namespace ChipCatalogue {
const ChipDescription& Eeprom24LC02();
const ChipDescription& Eeprom93LC46B();
const ChipDescription& FlashM25P80();
const ChipDescription& ThermometerDS18B20();
// "Device": one memory of 16 one-byte words, nothing to do.
const ChipDescription& PlainDevice();

// The four chips.
const std::vector<const ChipDescription*>& Chips();
// The chip of that name, in any case; null when there is none.
const ChipDescription* Find(const wxString& name);
}  // namespace ChipCatalogue

#endif
