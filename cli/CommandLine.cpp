#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>

#include "ChipCatalogue.h"
#include "ChipSettings.h"
#include "VoltageText.h"

namespace {
// The options that set a chip's supply, and the setting each one sets.
const std::map<std::string, std::string> voltageOptions = {
    {"--voltage", "SupplyVoltage"},
    {"--write-voltage", "SupplyVoltageWrite"},
    {"--read-voltage", "SupplyVoltageRead"},
};

std::string Volts(int32_t millivolts) {
    return wxString::FromCDouble(millivolts / 1000.0).ToStdString();
}

// A box's serial number as the programmer shows it: hexadecimal, up to 7FFFFFFF.
bool ParseSerial(std::string text, int32_t& serial) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.erase(0, 2);
    if (text.empty() || text.size() > 8 ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(text, nullptr, 16);
    if (value > 0x7FFFFFFF) return false;
    serial = static_cast<int32_t>(value);
    return true;
}

struct MemoryCommand {
    CLI::App* app;
    Request::Command command;
};
}  // namespace

CommandLine::Parsed CommandLine::Parse(int argc, const char* const* argv) {
    CLI::App app(
        "Reads, writes and verifies the chips on a Bexil programmer box, erases its flash, and reads its "
        "thermometer.",
        "bexil");
    app.require_subcommand(1);
    app.fallthrough();
    std::vector<std::string> serialTexts;
    app.add_option("-p,--programmer", serialTexts,
                   "The box's serial number, as 'bexil list' shows it (default: the first box); several "
                   "(-p A -p B, or -p A,B) run the action on each box at once")
        ->type_name("SERIAL")
        ->delimiter(',');
    app.add_flag("--all", request.allBoxes, "Run the action on every connected box at once");
    app.add_flag("--json", request.json,
                 "Print one JSON object per box and action on standard output (see bexil(1))");
    std::string workerSerial;
    // How a gang starts its workers; not for users.
    app.add_option("--gang-worker", workerSerial)->group("");
    app.add_flag("-v,--verbose", request.verbose, "Print every step and the box's answer to standard error");
    app.footer(
        "Exit codes: 0 done; 1 the operation failed, was stopped (Ctrl+C, SIGTERM, SIGHUP) or its file was "
        "refused; 2 a usage error; 128 + the signal's number (130 for Ctrl+C) when a second signal ended "
        "bexil "
        "at once. See bexil(1).");

    CLI::App* list = app.add_subcommand("list", "Print the serial numbers of the connected boxes");
    CLI::App* temperature =
        app.add_subcommand("temperature", "Read the DS18B20 and print degrees C with one decimal");
    std::string eraseChipName;
    CLI::App* erase = app.add_subcommand("erase", "Erase the whole chip (M25P80): every byte reads 0xFF");
    erase->add_option("CHIP", eraseChipName, "M25P80 (in any case)")->required();

    CLI::App* production = app.add_subcommand(
        "production", "Write and verify board after board, each when the box's GO button is pressed");
    production->require_subcommand(1);
    CLI::Option* countOption =
        production
            ->add_option("--count", request.boards, "Stop after N boards on each box (default: at Ctrl+C)")
            ->type_name("N");

    std::string chipName;
    std::map<std::string, std::string> voltageTexts;
    bool noVerify = false;
    const std::vector<MemoryCommand> memoryCommands = {
        {app.add_subcommand("read", "Read the chip into FILE"), Request::Command::Read},
        {app.add_subcommand("write", "Write FILE to the chip, then verify it"), Request::Command::Write},
        {app.add_subcommand("verify", "Compare the chip with FILE"), Request::Command::Verify},
        {production->add_subcommand("write", "Write FILE to the chip of each board, then verify it"),
         Request::Command::Write},
    };
    for (const MemoryCommand& memory : memoryCommands) {
        memory.app->add_option("CHIP", chipName, "24LC02, 93LC46B or M25P80 (in any case)")->required();
        memory.app
            ->add_option("FILE", request.file,
                         "Intel HEX when the name ends in .hex, binary (the chip's bytes) otherwise")
            ->required();
        memory.app
            ->add_option("--voltage", voltageTexts["--voltage"], "24LC02: supply in volts (default 3.3)")
            ->type_name("V");
        memory.app
            ->add_option("--write-voltage", voltageTexts["--write-voltage"],
                         "93LC46B: supply for writing, in volts (default 3.3)")
            ->type_name("V");
        memory.app
            ->add_option("--read-voltage", voltageTexts["--read-voltage"],
                         "93LC46B: supply for reading and verifying, in volts (default 3.3)")
            ->type_name("V");
    }
    memoryCommands[1].app->add_flag("--no-verify", noVerify, "Do not read the chip back after writing");
    memoryCommands[0].app->add_flag("--force", request.force, "Replace FILE even when it is read-only");
    std::string fillText;
    for (const std::size_t i : {1, 2, 3})
        memoryCommands[i]
            .app
            ->add_option(
                "--fill", fillText,
                "Intel HEX: the byte the addresses FILE does not cover take (default: those are left "
                "as the chip holds them, and not compared)")
            ->type_name("BYTE");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        app.exit(help, std::cout, std::cerr);
        return Parsed::DONE;
    } catch (const CLI::ParseError& error) {
        message = error.what();
        return Parsed::USAGE;
    }

    for (const std::string& serialText : serialTexts) {
        int32_t serial = -1;
        if (!ParseSerial(serialText, serial)) {
            message = "-p " + serialText + ": not a serial number (hexadecimal, as 'bexil list' shows it)";
            return Parsed::USAGE;
        }
        if (std::find(request.boxes.begin(), request.boxes.end(), serial) != request.boxes.end()) {
            message = "-p " + serialText + ": that box is named twice";
            return Parsed::USAGE;
        }
        request.boxes.push_back(serial);
    }
    if (request.boxes.size() == 1) request.serial = request.boxes.front();
    if (!workerSerial.empty()) {
        request.worker = ParseSerial(workerSerial, request.serial);
        request.json = true;
    }
    if (request.allBoxes && !request.boxes.empty()) {
        message = "--all and -p: choose the boxes one way";
        return Parsed::USAGE;
    }
    if (request.Gang() && (memoryCommands[0].app->parsed() || temperature->parsed())) {
        message = std::string(temperature->parsed() ? "temperature" : "read") +
                  " takes one box: several would share its output";
        return Parsed::USAGE;
    }
    if (request.json && list->parsed()) {
        message = "--json reports actions; list prints one serial number a line";
        return Parsed::USAGE;
    }
    request.production = production->parsed();
    if (countOption->count() > 0 && request.boards < 1) {
        message = "--count " + std::to_string(request.boards) + ": a number of boards, 1 or more";
        return Parsed::USAGE;
    }
    if (list->parsed()) {
        request.command = Request::Command::List;
        return Parsed::RUN;
    }
    if (temperature->parsed()) {
        request.command = Request::Command::Temperature;
        request.chip = &ChipCatalogue::ThermometerDS18B20();
        return Parsed::RUN;
    }

    if (erase->parsed()) {
        request.command = Request::Command::Erase;
        request.chip = ChipCatalogue::Find(eraseChipName);
        const bool erasable =
            request.chip &&
            std::any_of(request.chip->actions.begin(), request.chip->actions.end(),
                        [](const ActionRow& action) { return action.kind == ActionKind::Erase; });
        if (erasable) return Parsed::RUN;
        message = request.chip ? std::string("the ") + request.chip->name + " has no erase: write it instead"
                               : "unknown chip '" + eraseChipName + "': M25P80";
        return Parsed::USAGE;
    }

    for (const MemoryCommand& memory : memoryCommands)
        if (memory.app->parsed()) request.command = memory.command;
    request.chip = ChipCatalogue::Find(chipName);
    if (!request.chip || request.chip->memories.empty()) {
        message = "unknown chip '" + chipName + "': 24LC02, 93LC46B or M25P80";
        if (request.chip) message = "the DS18B20 has no memory: read it with 'bexil temperature'";
        return Parsed::USAGE;
    }
    bool writable = false;
    for (const ActionRow& action : request.chip->actions)
        writable = writable || action.kind == ActionKind::Write;
    if (request.command == Request::Command::Write && !writable) {
        message = std::string("the ") + request.chip->name + " can be read and verified, not written";
        return Parsed::USAGE;
    }

    const ChipSettings settings(request.chip->settings);
    for (const auto& [option, text] : voltageTexts) {
        if (text.empty()) continue;
        const std::string& name = voltageOptions.at(option);
        const SettingRow* row = settings.Find(name);
        if (!row) {
            message = option + " does not apply to the " + request.chip->name;
            return Parsed::USAGE;
        }
        double volts = 0;
        if (!ParseVolts(wxString::FromUTF8(text), volts)) {
            message = wxString::Format("%s %s: not a number of volts", option, text).ToStdString();
            return Parsed::USAGE;
        }
        if (!ChipSettings::InRange(*row, volts)) {
            message = wxString::Format("%s %s: out of range (the %s works from %s V to %s V)", option, text,
                                       request.chip->name, Volts(row->lowestMillivolts),
                                       Volts(row->highestMillivolts))
                          .ToStdString();
            return Parsed::USAGE;
        }
        request.voltages.emplace_back(name, volts);
    }
    request.verifyAfterWrite = !noVerify;
    if (!fillText.empty()) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(fillText.c_str(), &end, 0);
        if (*end != '\0' || value > 0xFF || fillText[0] == '-') {
            message = "--fill " + fillText + ": not a byte (0 to 255, or 0x00 to 0xFF)";
            return Parsed::USAGE;
        }
        request.fill = static_cast<int>(value);
    }
    return Parsed::RUN;
}
