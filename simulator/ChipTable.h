// The datasheet facts of the I2C EEPROMs, Microwire EEPROMs, SPI flashes and
// 1-Wire thermometers the simulated box can carry, kept apart from any
// programmer's own list: a bench names a chip, the table says how that chip
// behaves.
#ifndef BEXIL_SIM_CHIP_TABLE_H
#define BEXIL_SIM_CHIP_TABLE_H

#include <array>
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

// A 25-series SPI NOR flash: READ, FAST_READ, RDID, RES, RDSR, WRSR, WREN,
// WRDI, PP, the erases below, BE (0xC7) and DP. Times are the typical ones.
struct SpiFlashFacts {
    const char* name;
    std::size_t size;                       // bytes
    std::array<uint8_t, 3> identification;  // RDID: manufacturer, memory type, capacity
    uint8_t signature;                      // RES: the old one-byte electronic signature
    int lowestMillivolts;                   // supply range
    int highestMillivolts;
    std::size_t pageSize;           // PP bytes beyond the page wrap inside it
    std::size_t sectorSize;         // erased by 0xD8
    std::size_t smallSectorSize;    // erased by 0x20; 0: the chip ignores 0x20
    bool chipErase60;               // 0x60 erases the chip as 0xC7 does
    uint8_t protectBits;            // the status bits BPn..BP0
    std::size_t smallestProtected;  // the top area BP = 1 protects; each step doubles it
    long readMinimumPeriodNs;       // READ's fastest clock
    long otherMinimumPeriodNs;      // every other instruction's
    long pageProgramMicroseconds;
    long sectorEraseMicroseconds;
    long smallSectorEraseMicroseconds;
    long chipEraseMicroseconds;
};

// Every 24xx chip of the bench, smallest first.
const std::vector<I2CEepromFacts>& I2CEepromTable();
// The chip of that name, in any case; null when there is none.
const I2CEepromFacts* FindI2CEeprom(const std::string& name);

// The SPI flash rows as a range over a constant array: it has no destructor,
// so a box still powered at exit can ask its chip for them.
struct SpiFlashRows {
    const SpiFlashFacts* first;
    std::size_t count;
    const SpiFlashFacts* begin() const { return first; }
    const SpiFlashFacts* end() const { return first + count; }
    std::size_t size() const { return count; }
};

// Every SPI flash of the bench, maker by maker, smallest first.
SpiFlashRows SpiFlashTable();
// The chip of that name, in any case; null when there is none.
const SpiFlashFacts* FindSpiFlash(const std::string& name);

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
