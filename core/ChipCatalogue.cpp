#include "ChipCatalogue.h"

#include <cstdlib>
#include <string>

#include "I2CEepromFamily.h"
#include "MicrowireEepromSequence.h"
#include "OneWireThermometerSequence.h"
#include "SpiFlashFamily.h"

namespace {
const MicrowireEepromSequence microwireEeprom;
const OneWireThermometerSequence oneWireThermometer;

const std::vector<ActionRow> eepromActions = {
    {"Write", "&Write\tF5", ActionKind::Write},
    {"Read", "&Read\tF6", ActionKind::Read},
    {"Verify", "&Verify\tF7", ActionKind::Verify},
};

// The 93LC46B works from 2.5 V to 5.5 V (the 93AA46B goes lower, the 93C46B
// only from 4.5 V).
constexpr int32_t eepromLowestMillivolts = 2500;
constexpr int32_t eepromHighestMillivolts = 5500;
const SettingRow verifyAfterWrite = {SettingKind::Flag, "VerifyAfterWrite", "Verify After Write", 1, 0, 0};

SettingRow EepromVoltage(const char* name, const char* label) {
    return {SettingKind::Voltage, name, label, 3.3, eepromLowestMillivolts, eepromHighestMillivolts};
}
}  // namespace

namespace ChipCatalogue {

const ChipDescription& Eeprom24LC02() {
    for (const ChipDescription& row : I2CEepromFamily::Rows())
        if (std::string(row.name) == "24LC02") return row;
    // The family always holds the 24LC02.
    std::abort();
}

const ChipDescription& Eeprom93LC46B() {
    static const ChipDescription chip = [] {
        ChipDescription row = {
            "93LC46B",
            "1kbit Microwire Compatible Serial EEPROM (x16)",
            "Device pinout (PDIP/SOIC/TSSOP/MSOP package):\n"
            "1 ... CS\n"
            "2 ... CLK\n"
            "3 ... DI\n"
            "4 ... DO\n"
            "5 ... VSS\n"
            "6 ... NC\n"
            "7 ... NC\n"
            "8 ... VCC\n"
            "\n"
            "Connection to BEXIL:\n"
            "CS     <-> P\n"
            "VCC    <-> VDD\n"
            "VSS    <-> GND\n"
            "DI     <-> D\n"
            "CLK    <-> C\n"
            "DO     <-> I\n",
            {{2, 64}},
            eepromActions,
            3,
            {EepromVoltage("SupplyVoltageRead", "Supply Voltage Read"),
             EepromVoltage("SupplyVoltageWrite", "Supply Voltage Write"), verifyAfterWrite},
            {},
            &microwireEeprom,
            ChipBus::Microwire,
        };
        row.family = "93xx Microwire EEPROM";
        return row;
    }();
    return chip;
}

const ChipDescription& FlashM25P80() {
    for (const ChipDescription& row : SpiFlashFamily::Rows())
        if (std::string(row.name) == "M25P80") return row;
    // The family always holds the M25P80.
    std::abort();
}

const ChipDescription& ThermometerDS18B20() {
    static const ChipDescription chip = [] {
        ChipDescription row = {
            "DS18B20",
            "1-wire thermometer",
            "Device pinout (TO-92 package):\n"
            "1 ... GND\n"
            "2 ... DQ\n"
            "3 ... VDD\n"
            "\n"
            "Connection to BEXIL (parasite-powered mode):\n"
            "GND    <-> GND\n"
            "DQ     <-> P\n"
            "VDD    <-> GND\n"
            "\n"
            "Connection to BEXIL (external supply mode):\n"
            "GND    <-> GND\n"
            "DQ     <-> P\n"
            "VDD    <-> VDD\n",
            {},
            {{"Read", "&Read\tF6", ActionKind::ReadTemperature}},
            1,
            {},
            {},
            &oneWireThermometer,
            ChipBus::OneWire,
        };
        row.oneWire.familyCode = 0x28;
        row.family = "1-Wire thermometer";
        return row;
    }();
    return chip;
}

const ChipDescription& PlainDevice() {
    static const ChipDescription chip = {"Device", "", "", {{1, 16}}, {}, 2, {}, {}, nullptr};
    return chip;
}

const std::vector<const ChipDescription*>& Chips() {
    static const std::vector<const ChipDescription*> chips = {&Eeprom24LC02(), &Eeprom93LC46B(),
                                                              &FlashM25P80(), &ThermometerDS18B20()};
    return chips;
}

const std::vector<const ChipDescription*>& All() {
    static const std::vector<const ChipDescription*> rows = [] {
        std::vector<const ChipDescription*> all;
        for (const ChipDescription& row : I2CEepromFamily::Rows()) all.push_back(&row);
        all.push_back(&Eeprom93LC46B());
        for (const ChipDescription& row : SpiFlashFamily::Rows()) all.push_back(&row);
        all.push_back(&ThermometerDS18B20());
        return all;
    }();
    return rows;
}

const ChipDescription* Find(const wxString& name) {
    for (const ChipDescription* chip : All())
        if (name.IsSameAs(chip->name, false)) return chip;
    return nullptr;
}

const ChipDescription* FindByJedecId(uint32_t jedecId) {
    for (const ChipDescription* chip : All())
        if (chip->bus == ChipBus::Spi && chip->spi.jedecId == jedecId) return chip;
    return nullptr;
}

const ChipDescription* FindByFamilyCode(uint8_t familyCode) {
    for (const ChipDescription* chip : All())
        if (chip->bus == ChipBus::OneWire && chip->oneWire.familyCode == familyCode) return chip;
    return nullptr;
}

}  // namespace ChipCatalogue
