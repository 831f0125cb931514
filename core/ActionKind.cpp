/*
 * Maps each kind of action to its fixed name; a value outside the enumeration gives an empty
 * string.
 */
#include "ActionKind.h"

const char* ActionName(ActionKind kind) {
    switch (kind) {
        case ActionKind::Write:
            return "write";
        case ActionKind::Read:
            return "read";
        case ActionKind::Verify:
            return "verify";
        case ActionKind::ReadTemperature:
            return "temperature";
        case ActionKind::Erase:
            return "erase";
    }
    return "";
}
