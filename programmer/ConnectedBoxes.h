// The serial numbers of the boxes the driver library finds, in its order:
// what the Programmer menu offers and what `bexil list`, -p and --all use.
#ifndef BEXIL_CONNECTED_BOXES_H
#define BEXIL_CONNECTED_BOXES_H

#include <cstdint>
#include <vector>

struct ProgrammerLibrary;

std::vector<int32_t> ConnectedBoxes(ProgrammerLibrary& library);

#endif
