/*
 * Describes the 24xx I2C EEPROMs as data: one shared family entry holds the settings, the wiring
 * texts and the sequence that drives the bus, and a table holds what differs between members. Rows
 * combines the two into one chip description per member on its first call.
 */
#include "I2CEepromFamily.h"

#include "ChipFamily.h"
#include "I2CEepromSequence.h"

namespace {
// The 24LC chips work from 2.5 V to 5.5 V (their 24AA relatives go lower).
constexpr int32_t lowestMillivolts = 2500;
constexpr int32_t highestMillivolts = 5500;
// Every member ends its write cycle within 5 ms of the stop condition.
constexpr int32_t writeCycleMaximumMicroseconds = 5000;

// Built on first use, so it does not depend on the initialisation order of other source files. The
// sequence is declared before the family, which stores its address, and is therefore also
// destroyed after it.
const ChipFamily& Family() {
    static const I2CEepromSequence sequence;
    static const ChipFamily family = {
        "24xx I2C EEPROM",
        ChipBus::I2C,
        &sequence,
        {ActionKind::Write, ActionKind::Read, ActionKind::Verify},
        {{SettingKind::Voltage, "SupplyVoltage", "Supply Voltage", 3.3, lowestMillivolts, highestMillivolts},
         {SettingKind::Flag, "VerifyAfterWrite", "Verify After Write", 1, 0, 0}},
        "Device pinout (PDIP/SOIC/TSSOP/MSOP package):\n"
        "1 ... A0\n"
        "2 ... A1\n"
        "3 ... A2\n"
        "4 ... VSS\n"
        "5 ... SDA\n"
        "6 ... SCL\n"
        "7 ... WP\n"
        "8 ... VCC\n",
        "Connection to BEXIL:\n"
        "SDA    <-> D\n"
        "SCL    <-> C\n"
        "VSS    <-> VSS\n"
        "VDD    <-> VDD\n",
        writeCycleMaximumMicroseconds,
    };
    return family;
}

// Name, description, bytes, page size, address bytes, block-select bits.
const ChipMember members[] = {
    {"24LC01", "I2C serial EEPROM 1024 bits (x8)", 128, 8, 1, 0},
    {"24LC02", "I2C serial EEPROM 2048 bits (x8)", 256, 8, 1, 0},
    {"24LC04", "I2C serial EEPROM 4096 bits (x8)", 512, 16, 1, 1},
    {"24LC08", "I2C serial EEPROM 8192 bits (x8)", 1024, 16, 1, 2},
    {"24LC16", "I2C serial EEPROM 16384 bits (x8)", 2048, 16, 1, 3},
    {"24LC32", "I2C serial EEPROM 32768 bits (x8)", 4096, 32, 2, 0},
    {"24LC64", "I2C serial EEPROM 65536 bits (x8)", 8192, 32, 2, 0},
    {"24LC128", "I2C serial EEPROM 131072 bits (x8)", 16384, 64, 2, 0},
    {"24LC256", "I2C serial EEPROM 262144 bits (x8)", 32768, 64, 2, 0},
    {"24LC512", "I2C serial EEPROM 524288 bits (x8)", 65536, 128, 2, 0},
};
}  // namespace

namespace I2CEepromFamily {

// The result lives until the program ends, so a DeviceModel can keep a reference to a row. In the
// table, one address byte plus the block-select bits must reach every byte: the 24LC16 has 256 *
// 2^3 = 2048.
const std::vector<ChipDescription>& Rows() {
    static const std::vector<ChipDescription> rows = [] {
        std::vector<ChipDescription> built;
        for (const ChipMember& member : members) built.push_back(Family().Member(member));
        return built;
    }();
    return rows;
}

}  // namespace I2CEepromFamily
