// A supported chip as data: what it is, what it stores, what can be done with
// it, how it is configured, which bit fields of its memory are named, and the
// bus code that drives it.
#ifndef BEXIL_CHIP_DESCRIPTION_H
#define BEXIL_CHIP_DESCRIPTION_H

#include <cstdint>
#include <string>
#include <vector>

#include "ActionKind.h"
#include "BusCommandCodes.h"

class ChipSequence;

struct MemoryShape {
    int wordWidth;  // bytes per word
    int wordCount;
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

enum class ChipBus { None, I2C, Microwire, Spi, OneWire };

// How an I2C EEPROM is addressed and written: the word address takes one or
// two bytes after the control byte 1010 B2 B1 B0 R/W; with one byte, the
// lowest blockSelectBits of B2-B0 carry the address bits above the byte. A
// page write wraps inside its page; the write cycle it starts at the stop
// ends within writeCycleMaximumMicroseconds.
struct I2cGeometry {
    int pageSize = 0;
    int addressBytes = 0;
    int blockSelectBits = 0;
    int32_t writeCycleMaximumMicroseconds = 0;
};

// A self-timed step of a 25-series SPI flash (page program, erase): its
// typical and maximum time, and how often the programmer reads the status
// register while it waits.
struct SpiStepTimes {
    int32_t typicalMicroseconds = 0;
    int32_t maximumMicroseconds = 0;
    int32_t pollMicroseconds = 0;
};

// How a 25-series SPI flash is driven. Read Identification (0x9F) answers
// manufacturer, memory type and capacity as 0xMMTTCC (0x202014 for the
// M25P80). Page Program (0x02) takes up to a page; the sector erase opcode
// (0xD8) clears one sector, and where the chip has one, the small-sector
// opcode (0x20) clears a smaller one (smallSectorSize 0: none). Block-protect
// bits under blockProtectMask protect, counted from their lowest bit, the top
// smallestProtectedBytes for the value 1, doubling with each step up to the
// whole chip.
struct SpiFlashGeometry {
    uint32_t jedecId = 0;
    int addressBytes = 3;
    int pageSize = 256;
    int sectorSize = 65536;
    uint8_t sectorEraseOpcode = SpiFlashOpcode::SE;
    int smallSectorSize = 0;
    uint8_t smallSectorEraseOpcode = SpiFlashOpcode::SSE;
    uint8_t blockProtectMask = 0x1C;
    uint32_t smallestProtectedBytes = 65536;
    int32_t fastestReadKilohertz = 20000;  // READ (0x03), not the faster FAST_READ
    SpiStepTimes pageProgram;
    SpiStepTimes sectorErase;
    SpiStepTimes smallSectorErase;
    SpiStepTimes bulkErase;
};

// How a 93xx Microwire EEPROM is organised and addressed. An A part holds
// bytes, a B part words; a C part holds words with its ORG pin high and bytes
// with it low. A command carries addressBitsX8 or addressBitsX16 address bits
// on the wire, the most significant ones don't-care where the memory needs
// fewer. The self-timed write that the falling chip select starts ends within
// writeCycleMaximumMicroseconds.
enum class MicrowireOrganisation { X8, X16, ByOrgPin };

struct MicrowireGeometry {
    MicrowireOrganisation organisation = MicrowireOrganisation::X16;
    int addressBitsX8 = 0;
    int addressBitsX16 = 0;
    int32_t writeCycleMaximumMicroseconds = 0;
};

// How a 1-Wire thermometer is recognised and read: the family code its Read
// ROM answers first (0x28: DS18B20), and how its scratchpad holds the
// temperature.
enum class ThermometerFormat {
    Sixteenths,     // a signed count of 1/16 degrees C (DS18B20, DS1822)
    HalvesAndCount  // a signed count of 1/2 degrees C, finer with COUNT_REMAIN and COUNT_PER_C (DS18S20)
};

struct OneWireGeometry {
    uint8_t familyCode = 0;
    ThermometerFormat format = ThermometerFormat::Sixteenths;
};

struct ChipDescription {
    const char* name;
    const char* description;
    std::string hint;
    std::vector<MemoryShape> memories;
    std::vector<ActionKind> actions;  // in the order a front end offers them
    std::vector<SettingRow> settings;
    std::vector<BitAliasRow> bitAliases;
    const ChipSequence* sequence;  // null: a chip without bus code
    ChipBus bus = ChipBus::None;
    I2cGeometry i2c = {};              // the I2C EEPROMs only
    SpiFlashGeometry spi = {};         // the SPI flashes only
    MicrowireGeometry microwire = {};  // the Microwire EEPROMs only
    OneWireGeometry oneWire = {};      // the 1-Wire chips only
    const char* family = "";           // "24xx I2C EEPROM": what the chooser and the chip list show
};

#endif
