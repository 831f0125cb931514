// What a chip's action is, whichever front end starts it.
#ifndef BEXIL_ACTION_KIND_H
#define BEXIL_ACTION_KIND_H

enum class ActionKind { Write, Read, Verify, ReadTemperature, Erase };

// The action's name as the command line takes it and reports it: "write",
// "read", "verify", "temperature", "erase".
const char* ActionName(ActionKind kind);

#endif
