#include "ChipChoice.h"

#include <algorithm>
#include <vector>

#include "ChipCatalogue.h"
#include "Text.h"

namespace {
bool Does(const ChipDescription& chip, ActionKind kind) {
    return std::find(chip.actions.begin(), chip.actions.end(), kind) != chip.actions.end();
}

// "DS18S20, DS1822 or DS18B20": the catalogue's thermometers.
std::string ThermometerNames() {
    std::vector<std::string> names;
    for (const ChipDescription* chip : ChipCatalogue::All())
        if (Does(*chip, ActionKind::ReadTemperature)) names.emplace_back(chip->name);
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}
}  // namespace

bool IsProbedChip(const std::string& name) {
    return SameIgnoringCase(name, "auto");
}

const ChipDescription* ChipNamed(const std::string& name, std::string& message) {
    const ChipDescription* chip = ChipCatalogue::Find(name);
    if (!chip) message = "unknown chip '" + name + "': 'bexil chips' lists the chips";
    return chip;
}

std::string ChipRefusal(const ChipDescription& chip, Request::Command command) {
    const std::string name = chip.name;
    switch (command) {
        case Request::Command::Read:
        case Request::Command::Verify:
        case Request::Command::BlankCheck:
        case Request::Command::Write:
            if (chip.memories.empty())
                return "the " + name + " has no memory" +
                       (Does(chip, ActionKind::ReadTemperature) ? ": read it with 'bexil temperature'" : "");
            if (command == Request::Command::Write && !Does(chip, ActionKind::Write))
                return "the " + name + " can be read and verified, not written";
            return {};
        case Request::Command::Erase:
            if (Does(chip, ActionKind::Erase)) return {};
            return "the " + name + " has no erase" +
                   (Does(chip, ActionKind::Write) ? ": write it instead" : "");
        case Request::Command::Unprotect:
            if (chip.bus == ChipBus::Spi) return {};
            return "the " + name + " has no block protection to clear: unprotect is for SPI flashes";
        case Request::Command::Temperature:
            if (Does(chip, ActionKind::ReadTemperature)) return {};
            return "the " + name + " is no thermometer: temperature reads the " + ThermometerNames();
        default:
            return {};
    }
}
