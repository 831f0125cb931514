// Where the tool windows go when nothing is remembered: tiles of a client
// area W x H. The memory windows share the upper three quarters of the left
// third, Action, Settings and Bit Alias stack in the middle third, the Device
// Hint takes the upper half of the right third and the Log the bottom quarter.
#ifndef BEXIL_DEFAULT_TOOL_GEOMETRY_H
#define BEXIL_DEFAULT_TOOL_GEOMETRY_H

#include <wx/gdicmn.h>

enum class ToolKind { Action, BitAlias, Hint, Log, Settings, Memory };

// For ToolKind::Memory, memory is the memory's index and memoryCount the
// device's number of memories (at least 1).
wxRect DefaultToolGeometry(ToolKind kind, const wxSize& clientArea, int memory = 0, int memoryCount = 1);

#endif
