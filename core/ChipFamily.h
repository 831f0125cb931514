// A family of chips and its members as data. The family holds what its
// members share (bus, bus code, actions, settings with the supply range,
// pinout and wiring, write-cycle maximum); a member sets only what differs
// from one chip to the next, and its row is the family's with those facts
// on top.
#ifndef BEXIL_CHIP_FAMILY_H
#define BEXIL_CHIP_FAMILY_H

#include <cstdint>
#include <vector>

#include "ChipDescription.h"

struct ChipMember {
    const char* name;
    const char* description;
    int memoryBytes;
    int pageSize;
    int addressBytes;
    int blockSelectBits;
};

struct ChipFamily {
    const char* name;  // "24xx I2C EEPROM"
    ChipBus bus;
    const ChipSequence* sequence;
    std::vector<ActionKind> actions;
    std::vector<SettingRow> settings;
    const char* pinout;  // "Device pinout (package):\n1 ... pin\n..."
    const char* wiring;  // "Connection to BEXIL:\npin <-> box pin\n..."
    int32_t writeCycleMaximumMicroseconds;

    // The member's whole row.
    ChipDescription Member(const ChipMember& member) const;
};

#endif
