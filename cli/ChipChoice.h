// The chip a command names, from the catalogue: "auto" for the one a probe
// finds, and why a row cannot do what the command asks.
#ifndef BEXIL_CHIP_CHOICE_H
#define BEXIL_CHIP_CHOICE_H

#include <string>

#include "Request.h"

// Whether the name asks for the chip a probe finds ("auto", any case).
bool IsProbedChip(const std::string& name);

// The row of that name (any case); null, and `message` says so, when there is none.
const ChipDescription* ChipNamed(const std::string& name, std::string& message);

// Empty when the chip can do what the command asks; else why not, with what
// to do instead ("the DS18B20 has no memory: read it with 'bexil temperature'").
std::string ChipRefusal(const ChipDescription& chip, Request::Command command);

#endif
