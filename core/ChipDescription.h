// A supported chip as data: what it is, what it stores, what can be done with
// it, how it is configured, which bit fields of its memory are named, and the
// bus code that drives it.
#ifndef BEXIL_CHIP_DESCRIPTION_H
#define BEXIL_CHIP_DESCRIPTION_H

#include <cstdint>
#include <vector>

class ChipSequence;

struct MemoryShape {
    int wordWidth;  // bytes per word
    int wordCount;
};

enum class ActionKind { Write, Read, Verify, ReadTemperature, Erase };

struct ActionRow {
    const char* buttonLabel;  // "Write"
    const char* menuLabel;    // "&Write\tF5"
    ActionKind kind;
};

enum class SettingKind { Voltage, Flag };

struct SettingRow {
    SettingKind kind;
    const char* name;     // "SupplyVoltage": the key of the stored value
    const char* label;    // "Supply Voltage"
    double defaultValue;  // volts, or 0 / 1 for a flag
    // A voltage the chip works at, in millivolts (after truncation).
    int32_t lowestMillivolts;
    int32_t highestMillivolts;
};

struct BitAliasRow {
    int memory, word, firstBit, bitCount;
    const char* name;
};

struct ChipDescription {
    const char* name;
    const char* description;
    const char* hint;
    std::vector<MemoryShape> memories;
    std::vector<ActionRow> actions;
    int actionColumns;  // button columns of the Action window
    std::vector<SettingRow> settings;
    std::vector<BitAliasRow> bitAliases;
    const ChipSequence* sequence;  // null: a chip without bus code
};

#endif
