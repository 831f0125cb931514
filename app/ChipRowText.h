// A catalogue row's memory as the chip chooser shows it in its Size column.
#ifndef BEXIL_CHIP_ROW_TEXT_H
#define BEXIL_CHIP_ROW_TEXT_H

#include <wx/string.h>

#include "ChipDescription.h"

// The memories' bytes together: "256 bytes", "32 KiB", "1 MiB"; a memory of
// wider words adds its organisation ("128 bytes (64 x 16 bits)"); "none"
// without a memory.
wxString MemorySizeText(const ChipDescription& chip);

#endif
