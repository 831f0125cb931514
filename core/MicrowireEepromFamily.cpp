/*
 * Builds the catalogue rows of the 93LC chips from one table, and works out from a row and its
 * settings how the chip is laid out. `Row` turns a table entry into a description with its hint,
 * settings, memory shape and bus data; `Rows` does so for the whole table once, on the first call.
 * A part with an ORG pin has no fixed layout, so `Memory` and `AddressBits` both ask `HoldsWords`,
 * which keeps the shape and the command length in step.
 */
#include "MicrowireEepromFamily.h"

#include <iterator>
#include <string>

#include "MicrowireEepromSequence.h"

namespace {
// The 93LC chips work from 2.5 V to 5.5 V (the 93AA parts go lower, the 93C
// parts only from 4.5 V).
constexpr int32_t lowestMillivolts = 2500;
constexpr int32_t highestMillivolts = 5500;

struct MicrowireMember {
    const char* name;
    const char* kilobits;  // "1kbit"
    int words;             // 16-bit words; twice as many bytes
    // Bytes take one address bit more than words, the one that picks half of a word: on a 93LC46,
    // 64 words need 6 bits and 128 bytes need 7.
    int addressBitsX8;
    int addressBitsX16;
    MicrowireOrganisation organisation;
    // Bounds the sequence's wait for READY: at one look per 500 microseconds, 6000 allows 12 more
    // looks after the first BUSY.
    int32_t writeCycleMaximumMicroseconds;
    bool programEnablePin;  // PE on pin 7: high lets the chip be written
};

constexpr auto x8 = MicrowireOrganisation::X8;
constexpr auto x16 = MicrowireOrganisation::X16;
constexpr auto byOrgPin = MicrowireOrganisation::ByOrgPin;

// The 46, 56 and 66 end a write within 6 ms, the 76 and 86 within 5 ms. The
// 56 and the 76 carry one don't-care address bit above their memory.
const MicrowireMember members[] = {
    {"93LC46A", "1kbit", 64, 7, 6, x8, 6000, false},
    {"93LC46B", "1kbit", 64, 7, 6, x16, 6000, false},
    {"93LC46C", "1kbit", 64, 7, 6, byOrgPin, 6000, false},
    {"93LC56A", "2kbit", 128, 9, 8, x8, 6000, false},
    {"93LC56B", "2kbit", 128, 9, 8, x16, 6000, false},
    {"93LC56C", "2kbit", 128, 9, 8, byOrgPin, 6000, false},
    {"93LC66A", "4kbit", 256, 9, 8, x8, 6000, false},
    {"93LC66B", "4kbit", 256, 9, 8, x16, 6000, false},
    {"93LC66C", "4kbit", 256, 9, 8, byOrgPin, 6000, false},
    {"93LC76A", "8kbit", 512, 11, 10, x8, 5000, false},
    {"93LC76B", "8kbit", 512, 11, 10, x16, 5000, false},
    {"93LC76C", "8kbit", 512, 11, 10, byOrgPin, 5000, true},
    {"93LC86A", "16kbit", 1024, 11, 10, x8, 5000, false},
    {"93LC86B", "16kbit", 1024, 11, 10, x16, 5000, false},
    {"93LC86C", "16kbit", 1024, 11, 10, byOrgPin, 5000, true},
};

const std::vector<ActionKind> actions = {
    ActionKind::Write,
    ActionKind::Read,
    ActionKind::Verify,
};

// 3.3 is in volts, though the limits beside it are in millivolts. The name must be the one the
// sequence looks up for its supply.
SettingRow Voltage(const char* name, const char* label) {
    return {SettingKind::Voltage, name, label, 3.3, lowestMillivolts, highestMillivolts};
}

std::string Description(const MicrowireMember& member) {
    const char* organisation = member.organisation == x8    ? "(x8)"
                               : member.organisation == x16 ? "(x16)"
                                                            : "(x8 or x16)";
    return std::string(member.kilobits) + " Microwire Compatible Serial EEPROM " + organisation;
}

std::string Hint(const MicrowireMember& member) {
    const bool orgPin = member.organisation == byOrgPin;
    std::string hint =
        "Device pinout (PDIP/SOIC/TSSOP/MSOP package):\n"
        "1 ... CS\n"
        "2 ... CLK\n"
        "3 ... DI\n"
        "4 ... DO\n"
        "5 ... VSS\n";
    hint += orgPin ? "6 ... ORG\n" : "6 ... NC\n";
    hint += member.programEnablePin ? "7 ... PE\n" : "7 ... NC\n";
    hint +=
        "8 ... VCC\n"
        "\n"
        "Connection to BEXIL:\n"
        "CS     <-> P\n"
        "VCC    <-> VDD\n"
        "VSS    <-> GND\n"
        "DI     <-> D\n"
        "CLK    <-> C\n"
        "DO     <-> I\n";
    if (orgPin) hint += "ORG    <-> VDD (x16) or GND (x8)\n";
    if (member.programEnablePin) hint += "PE     <-> VDD\n";
    return hint;
}

ChipDescription Row(const MicrowireMember& member, const std::string& description) {
    // All rows share this one object, which has no fields of its own; static keeps its address
    // valid after the return.
    static const MicrowireEepromSequence sequence;
    std::vector<SettingRow> settings = {
        Voltage("SupplyVoltageRead", "Supply Voltage Read"),
        Voltage("SupplyVoltageWrite", "Supply Voltage Write"),
        {SettingKind::Flag, "VerifyAfterWrite", "Verify After Write", 1, 0, 0}};
    // Only a C part gets the flag. Its 1 agrees with the true that `HoldsWords` passes, so both
    // sides take words unless told otherwise.
    if (member.organisation == byOrgPin)
        settings.push_back({SettingKind::Flag, MicrowireEepromFamily::organisationSetting,
                            "16-Bit Organisation (ORG high)", 1, 0, 0});
    // A C part is entered as words: the 93LC46C gets {2, 64}, the 93LC46A {1, 128}, both 128
    // bytes.
    const MemoryShape memory =
        member.organisation == x8 ? MemoryShape{1, 2 * member.words} : MemoryShape{2, member.words};
    ChipDescription row = {
        member.name, nullptr, Hint(member), {memory}, actions, settings, {}, &sequence, ChipBus::Microwire,
    };
    // Only the pointer is kept, so the caller must pass a string that outlives the row, not a
    // temporary.
    row.description = description.c_str();
    row.family = "93xx Microwire EEPROM";
    row.microwire.organisation = member.organisation;
    row.microwire.addressBitsX8 = member.addressBitsX8;
    row.microwire.addressBitsX16 = member.addressBitsX16;
    row.microwire.writeCycleMaximumMicroseconds = member.writeCycleMaximumMicroseconds;
    return row;
}
}  // namespace

namespace MicrowireEepromFamily {

const char* const organisationSetting = "Organisation16Bit";

const std::vector<ChipDescription>& Rows() {
    // The rows point at their descriptions: these live as long as the rows.
    static const std::vector<std::string> descriptions = [] {
        std::vector<std::string> built;
        for (const MicrowireMember& member : members) built.push_back(Description(member));
        return built;
    }();
    // Built only once the descriptions are complete: a vector still growing could move its strings
    // and leave earlier rows with dangling pointers.
    static const std::vector<ChipDescription> rows = [] {
        std::vector<ChipDescription> built;
        for (std::size_t i = 0; i < std::size(members); ++i)
            built.push_back(Row(members[i], descriptions[i]));
        return built;
    }();
    return rows;
}

bool HoldsWords(const ChipDescription& row, const ChipSettings& settings) {
    switch (row.microwire.organisation) {
        case MicrowireOrganisation::X8:
            return false;
        case MicrowireOrganisation::X16:
            return true;
        case MicrowireOrganisation::ByOrgPin:
            break;
    }
    // Reached only by parts with an ORG pin; A and B parts ignore the setting.
    return settings.Flag(organisationSetting, true);
}

int AddressBits(const ChipDescription& row, const ChipSettings& settings) {
    return HoldsWords(row, settings) ? row.microwire.addressBitsX16 : row.microwire.addressBitsX8;
}

MemoryShape Memory(const ChipDescription& row, const ChipSettings& settings) {
    // `front` needs a row with at least one memory, which `Row` provides. The bit total is the
    // same in either organisation: for the 93LC46C, 8 * 2 * 64 = 1024 bits, so 64 words or 128
    // bytes.
    const MemoryShape asRowSays = row.memories.front();
    const int bits = 8 * asRowSays.wordWidth * asRowSays.wordCount;
    return HoldsWords(row, settings) ? MemoryShape{2, bits / 16} : MemoryShape{1, bits / 8};
}

}  // namespace MicrowireEepromFamily
