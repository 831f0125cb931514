/*
 * Turns a table of 1-Wire thermometers into catalogue rows that offer a temperature reading, with
 * no memory or settings. `Rows` builds them once, on the first call, and they all point at one
 * shared sequence. That sequence takes the family code and format from the row to check which chip
 * answered and to convert its data.
 */
#include "OneWireThermometerFamily.h"

#include "OneWireThermometerSequence.h"

namespace {
struct ThermometerMember {
    const char* name;
    const char* description;
    // Must equal the first ROM byte: with the DS1822 chosen, a chip answering 0x28 is refused
    // before its scratchpad is read.
    uint8_t familyCode;
    // Decides how much of the scratchpad is read: 8 bytes when the counts are needed, otherwise
    // the 2 of the temperature word.
    ThermometerFormat format;
};

// The DS1822 reads like the DS18B20, only less accurately (2 degrees C); the
// DS18S20 counts half degrees and leaves the finer part to a formula.
const ThermometerMember members[] = {
    {"DS18S20", "1-wire thermometer (0.5 degrees C steps, finer by count)", 0x10,
     ThermometerFormat::HalvesAndCount},
    {"DS1822", "1-wire thermometer (2 degrees C accuracy)", 0x22, ThermometerFormat::Sixteenths},
    {"DS18B20", "1-wire thermometer", 0x28, ThermometerFormat::Sixteenths},
};

ChipDescription Row(const ThermometerMember& member) {
    static const OneWireThermometerSequence sequence;
    ChipDescription row = {
        member.name,
        member.description,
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
        {ActionKind::ReadTemperature},
        {},
        {},
        &sequence,
        ChipBus::OneWire,
    };
    row.oneWire.familyCode = member.familyCode;
    row.oneWire.format = member.format;
    row.family = "1-Wire thermometer";
    return row;
}
}  // namespace

namespace OneWireThermometerFamily {

const std::vector<ChipDescription>& Rows() {
    static const std::vector<ChipDescription> rows = [] {
        std::vector<ChipDescription> built;
        for (const ThermometerMember& member : members) built.push_back(Row(member));
        return built;
    }();
    return rows;
}

}  // namespace OneWireThermometerFamily
