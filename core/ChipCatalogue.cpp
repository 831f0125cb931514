/*
 * Gathers the rows of the four family tables into single chips, the menu list and one list of all
 * rows, and searches that last list by name, SPI identification or 1-Wire family code. The lists
 * hold pointers into the vectors that Rows() gives, so those vectors must stay alive and unmoved.
 * Both lists are built once, on the first call that needs them.
 */
#include "ChipCatalogue.h"

#include <cstdlib>
#include <string>

#include "I2CEepromFamily.h"
#include "MicrowireEepromFamily.h"
#include "OneWireThermometerFamily.h"
#include "SpiFlashFamily.h"
#include "Text.h"

namespace {

// The family's row of that name, which it always holds.
const ChipDescription& Member(const std::vector<ChipDescription>& family, const std::string& name) {
    for (const ChipDescription& row : family)
        if (name == row.name) return row;
    // The result is a reference, so there is no null to give for a name that is not in the family.
    // The comparison above is exact, unlike the one in Find.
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
    return Member(SpiFlashFamily::Rows(), "M25P80");
}

const ChipDescription& ThermometerDS18B20() {
    return Member(OneWireThermometerFamily::Rows(), "DS18B20");
}

const ChipDescription& PlainDevice() {
    static const ChipDescription chip = {"Device", "", "", {{1, 16}}, {}, {}, {}, nullptr};
    return chip;
}

const std::vector<const ChipDescription*>& Chips() {
    static const std::vector<const ChipDescription*> chips = {&Eeprom24LC02(), &Eeprom93LC46B(),
                                                              &FlashM25P80(), &ThermometerDS18B20()};
    return chips;
}

const std::vector<const ChipDescription*>& All() {
    static const std::vector<const ChipDescription*> rows = [] {
        // The order of these loops also decides which row a search returns when several match.
        // PlainDevice is not added, so no search returns it.
        std::vector<const ChipDescription*> all;
        for (const ChipDescription& row : I2CEepromFamily::Rows()) all.push_back(&row);
        for (const ChipDescription& row : MicrowireEepromFamily::Rows()) all.push_back(&row);
        for (const ChipDescription& row : SpiFlashFamily::Rows()) all.push_back(&row);
        for (const ChipDescription& row : OneWireThermometerFamily::Rows()) all.push_back(&row);
        return all;
    }();
    return rows;
}

const ChipDescription* Find(const std::string& name) {
    for (const ChipDescription* chip : All())
        if (SameIgnoringCase(name, chip->name)) return chip;
    return nullptr;
}

const char* BusName(ChipBus bus) {
    switch (bus) {
        case ChipBus::I2C:
            return "I2C";
        case ChipBus::Microwire:
            return "Microwire";
        case ChipBus::Spi:
            return "SPI";
        case ChipBus::OneWire:
            return "1-Wire";
        case ChipBus::None:
            break;
    }
    return "";
}

const ChipDescription* FindByJedecId(uint32_t jedecId) {
    // The bus is tested too because jedecId defaults to 0 in a row without SPI data, which would
    // otherwise match a request for 0.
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
