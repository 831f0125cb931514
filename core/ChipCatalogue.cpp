#include "ChipCatalogue.h"

#include <cstdlib>
#include <string>

#include "I2CEepromFamily.h"
#include "MicrowireEepromFamily.h"
#include "OneWireThermometerFamily.h"
#include "SpiFlashSequence.h"

namespace {
const SpiFlashSequence spiFlash;

const SettingRow verifyAfterWrite = {SettingKind::Flag, "VerifyAfterWrite", "Verify After Write", 1, 0, 0};

// The family's row of that name, which it always holds.
const ChipDescription& Member(const std::vector<ChipDescription>& family, const std::string& name) {
    for (const ChipDescription& row : family)
        if (name == row.name) return row;
    std::abort();
}
}  // namespace

namespace ChipCatalogue {

const ChipDescription& Eeprom24LC02() {
    return Member(I2CEepromFamily::Rows(), "24LC02");
}

const ChipDescription& Eeprom93LC46B() {
    return Member(MicrowireEepromFamily::Rows(), "93LC46B");
}

const ChipDescription& FlashM25P80() {
    static const ChipDescription chip = [] {
        ChipDescription row = {
            "M25P80",
            "SPI serial FLASH 8 Mbit",
            "Device pinout (SO8/VFQFPN package):\n"
            "1 ... S#\n"
            "2 ... DQ1\n"
            "3 ... W#\n"
            "4 ... VSS\n"
            "5 ... DQ0\n"
            "6 ... C\n"
            "7 ... HOLD#\n"
            "8 ... VCC\n"
            "\n"
            "Connection to BEXIL:\n"
            "S#     <-> P\n"
            "VCC    <-> VDD\n"
            "VSS    <-> GND\n"
            "DQ0    <-> D\n"
            "C      <-> C\n"
            "DQ1    <-> I\n"
            "W#     <-> VDD\n"
            "HOLD#  <-> VDD\n",
            {{1, 1048576}},
            {{"Read", "&Read\tF6", ActionKind::Read},
             {"Write", "&Write\tF5", ActionKind::Write},
             {"Verify", "&Verify\tF7", ActionKind::Verify},
             {"Erase", "&Erase", ActionKind::Erase}},
            1,
            {verifyAfterWrite},
            {{0, 0, 0, 8, "first byte"},
             {0, 1, 0, 8, "second byte"},
             {0, 2, 7, 1, "bit 7 of third byte"},
             {0, 1048575, 0, 8, "last byte"}},
            &spiFlash,
            ChipBus::Spi,
        };
        row.spi.jedecId = 0x202014;
        row.family = "25-series SPI flash";
        return row;
    }();
    return chip;
}

const ChipDescription& ThermometerDS18B20() {
    return Member(OneWireThermometerFamily::Rows(), "DS18B20");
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
        for (const ChipDescription& row : MicrowireEepromFamily::Rows()) all.push_back(&row);
        all.push_back(&FlashM25P80());
        for (const ChipDescription& row : OneWireThermometerFamily::Rows()) all.push_back(&row);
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
