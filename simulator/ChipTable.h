// The datasheet facts of the I2C EEPROMs, Microwire EEPROMs and 1-Wire
// thermometers the simulated box can carry, kept apart from any programmer's
// own list: a bench names a chip, the table says how that chip behaves.
#ifndef BEXIL_SIM_CHIP_TABLE_H
#define BEXIL_SIM_CHIP_TABLE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct I2CEepromFacts {
    const char* name;
    std::size_t size;     // bytes
    int pageSize;         // bytes of one page write; more wrap inside the page
    int addressBytes;     // 1: one word-address byte, 2: two
    int blockSelectBits;  // control-byte bits B0 upwards that extend a one-byte address
};

// Every 24xx chip of the bench, smallest first.
const std::vector<I2CEepromFacts>& I2CEepromTable();
// The chip of that name, in any case; null when there is none.
const I2CEepromFacts* FindI2CEeprom(const std::string& name);

// How a 93xx part is organised: A parts in bytes, B parts in words, C parts
// as their ORG pin says (high: words).
enum class MicrowireWordSize { X8, X16, ORG_PIN };

struct MicrowireEepromFacts {
    const char* name;
    std::size_t bytes;
    MicrowireWordSize wordSize;
    int addressBitsX8;            // address bits after the opcode in the x8 organisation
    int addressBitsX16;           // and in the x16; the top ones are don't-care where the memory needs fewer
    long writeCycleMicroseconds;  // ERASE and WRITE, at most
    long eraseAllMicroseconds;    // ERAL
    long writeAllMicroseconds;    // WRAL
};

// Every 93xx chip of the bench, smallest first.
const std::vector<MicrowireEepromFacts>& MicrowireEepromTable();
// The chip of that name, in any case; null when there is none.
const MicrowireEepromFacts* FindMicrowireEeprom(const std::string& name);

struct ThermometerFacts {
    const char* name;
    uint8_t familyCode;  // the first byte of its ROM code
    // A temperature register in half degrees, with COUNT_REMAIN and
    // COUNT_PER_C for the finer part, and an EEPROM of TH and TL only; else
    // sixteenths at up to 12 bits and a configuration register.
    bool countsHalfDegrees;
};

// Every 1-Wire thermometer of the bench.
const std::vector<ThermometerFacts>& ThermometerTable();
// The chip of that name, in any case; null when there is none.
const ThermometerFacts* FindThermometer(const std::string& name);

}  // namespace sim

#endif
