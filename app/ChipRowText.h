// A catalogue row's facts as the chip chooser shows them in its columns.
#ifndef BEXIL_CHIP_ROW_TEXT_H
#define BEXIL_CHIP_ROW_TEXT_H

#include <wx/string.h>

#include "ChipDescription.h"

// "I2C", "Microwire", "SPI", "1-Wire"; empty for a chip without a bus.
wxString BusName(ChipBus bus);
// The memories' bytes together: "256 bytes", "32 KiB", "1 MiB"; a memory of
// wider words adds its organisation ("128 bytes (64 x 16 bits)"); "none"
// without a memory.
wxString MemorySizeText(const ChipDescription& chip);

#endif
