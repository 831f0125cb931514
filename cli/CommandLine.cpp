#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <tuple>

#include "ChipCatalogue.h"
#include "ChipChoice.h"
#include "ChipListing.h"
#include "ChipSettings.h"
#include "ImageFiles.h"
#include "Region.h"
#include "StandardStreams.h"
#include "Text.h"
#include "VoltageText.h"

namespace {
// The options that set a chip's supply, and the setting each one sets.
const std::map<std::string, std::string> voltageOptions = {
    {"--voltage", "SupplyVoltage"},
    {"--write-voltage", "SupplyVoltageWrite"},
    {"--read-voltage", "SupplyVoltageRead"},
};

std::string Volts(int32_t millivolts) {
    return CDoubleText(millivolts / 1000.0);
}

// A box's serial number as the programmer shows it: hexadecimal, up to 7FFFFFFF.
bool ParseSerial(std::string text, int32_t& serial) {
    // A bare "0x" keeps its x and is refused by the digit test below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.erase(0, 2);
    // These tests also keep stoul from throwing: at most eight hexadecimal digits fit its result,
    // and the signs and blanks it would accept are turned away here.
    if (text.empty() || text.size() > 8 ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(text, nullptr, 16);
    // 80000000 and above would turn negative as an int32_t, and CommandRunner takes -1 as the
    // default box.
    if (value > 0x7FFFFFFF) return false;
    serial = static_cast<int32_t>(value);
    return true;
}

// Ties a subcommand to the command it stands for, so that Parse can find the one that was given by
// looping over a table.
struct MemoryCommand {
    CLI::App* app;
    Request::Command command;
};

// A command's chip, as its CHIP argument or as --chip (what users of other
// programmers type); "auto" for the one a probe finds.
struct ChipArgument {
    std::string positional;
    std::string option;
};

void AddChipArgument(CLI::App& command, ChipArgument& chip) {
    // Neither form is marked as required, because either can stand in for the other; TakeChip
    // reports when both are missing.
    command.add_option("CHIP", chip.positional,
                       "A chip of 'bexil chips' (any case), or auto: the one 'bexil probe' finds");
    command.add_option("-c,--chip", chip.option, "The chip, instead of the CHIP argument")->type_name("CHIP");
}

void AddOrganisationOption(CLI::App& command, std::string& organisation) {
    command
        .add_option("--org", organisation,
                    "93xx C part: its organisation, 16 (ORG high: 16-bit words, the default) or 8 (ORG "
                    "low: bytes)")
        ->type_name("8|16");
}

// --org into the request, for a named C part; empty message when it fits.
bool TakeOrganisation(const std::string& text, Request& request, std::string& message) {
    if (text.empty()) return true;
    if (text != "8" && text != "16") {
        message = "--org " + text + ": 8 (bytes) or 16 (16-bit words)";
        return false;
    }
    if (!request.chip) {
        message = "--org takes a 93xx C part by name: auto finds no Microwire EEPROM";
        return false;
    }
    const ChipDescription& chip = *request.chip;
    const bool fixed = chip.bus == ChipBus::Microwire;
    if (!fixed || chip.microwire.organisation != MicrowireOrganisation::ByOrgPin) {
        const bool words = chip.microwire.organisation == MicrowireOrganisation::X16;
        message = "--org: the " + std::string(chip.name) +
                  (fixed ? std::string("'s organisation is fixed (") + (words ? "16-bit words" : "bytes") +
                               "): only a C part's ORG pin chooses it"
                         : " has no organisation to choose: --org is for the 93xx C parts");
        return false;
    }
    request.organisation16 = text == "16";
    return true;
}

void AddRegionOptions(CLI::App& command, std::string& offset, std::string& length) {
    // Both are taken as text and turned into numbers by TakeRegion, which accepts hexadecimal and
    // words its own refusal.
    command.add_option("--offset", offset, "Only the chip's bytes from this address (0x for hexadecimal)")
        ->type_name("ADDRESS");
    command.add_option("--length", length, "Only this many bytes (default: up to the chip's end)")
        ->type_name("N");
}

std::string Footer() {
    std::string text = "Chips, by family (any case; 'bexil chips' shows their sizes):\n";
    for (const std::string& family : ChipFamilies()) text += "  " + family + "\n";
    text +=
        "\nExit codes: 0 done; 1 the operation failed, was stopped (Ctrl+C, SIGTERM, SIGHUP) or its file ";
    text += "was refused; 2 a usage error; 128 + the signal's number (130 for Ctrl+C) when a second signal ";
    return text + "ended bexil at once. See bexil(1).";
}

// The first word that is neither an option nor -p's value, when it names no command.
std::string UnknownCommand(int argc, const char* const* argv, const std::vector<std::string>& commands) {
    // Called only after a failed parse, to give a plainer message than the parser's. An empty
    // result means no unknown command was found and the parser's own text is used.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // The serial after -p has no dash and would look like a command. In "bexil -p 1A2B raed"
        // the loop skips 1A2B and reports raed. A form such as --programmer=1A2B is one word and
        // falls under the dash test below.
        if (word == "-p" || word == "--programmer") {
            ++i;
            continue;
        }
        if (word.empty() || word[0] == '-') continue;
        // Only the first plain word is judged; those after it are arguments of the command.
        if (std::find(commands.begin(), commands.end(), word) != commands.end()) return {};
        std::string known;
        for (const std::string& command : commands) known += (known.empty() ? "" : ", ") + command;
        return "unknown command '" + word + "': the commands are " + known;
    }
    return {};
}

// The chip of a chip command into the request: a row that can do what the
// command asks, or a probe. False, and `message` says why, otherwise.
bool TakeChip(const ChipArgument& chip, Request& request, std::string& message) {
    // --chip takes precedence over the positional argument.
    const std::string name = chip.option.empty() ? chip.positional : chip.option;
    if (name.empty()) {
        message = "CHIP is required: a chip of 'bexil chips', or auto";
        return false;
    }
    // request.chip is left alone here, so it stays null for auto and later checks can tell that
    // the chip is not known yet.
    if (IsProbedChip(name)) {
        request.probeChip = true;
        return true;
    }
    request.chip = ChipNamed(name, message);
    if (!request.chip) return false;
    // request.command must already be set, since the refusal depends on what the chip is asked to
    // do. An empty text means the chip can do it.
    message = ChipRefusal(*request.chip, request.command);
    return message.empty();
}

// --offset and --length into the request, checked against a named chip
// (a probed one is checked once it is known).
bool TakeRegion(const std::string& offsetText, const std::string& lengthText, Request& request,
                std::string& message) {
    for (const auto& [option, text, value] : {std::tuple{"--offset", &offsetText, &request.offset},
                                              std::tuple{"--length", &lengthText, &request.length}}) {
        if (text->empty()) continue;
        uint32_t number = 0;
        if (!ParseAddress(*text, number)) {
            message =
                std::string(option) + " " + *text + ": not an address (decimal, or hexadecimal after 0x)";
            return false;
        }
        *value = number;
    }
    if (!request.offset && !request.length) return true;
    if (request.file != "-" && FormatOfPath(request.file) != ImageFormat::Binary) {
        message =
            "--offset and --length take a binary file: an Intel HEX or S-record file carries its own "
            "addresses";
        return false;
    }
    if (!request.chip) return true;
    Region region;
    message = RegionOfChip(request, *request.chip, region);
    return message.empty();
}

// The footer of the help of every command, set only once help is asked for.
void SetFooter(CLI::App& command, const std::string& footer) {
    command.footer(footer);
    for (CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; }))
        SetFooter(*sub, footer);
}

bool WasParsed(const CLI::App* command) {
    return command && command->parsed();
}
}  // namespace

CommandLine::Parsed CommandLine::Parse(int argc, const char* const* argv) {
    // Only a command whose name is among the arguments can be parsed, so at
    // first only those are made. Help, the version and a command line that
    // does not parse are told with every command, as the help lists them.
    if (const std::optional<Parsed> parsed = ParseWith(argc, argv, false)) return *parsed;
    request = Request();
    message.clear();
    return *ParseWith(argc, argv, true);
}

std::optional<CommandLine::Parsed> CommandLine::ParseWith(int argc, const char* const* argv,
                                                          bool everyCommand) {
    // A command can only be parsed when its name is among the arguments: the
    // others are made (with every command) without their arguments and
    // options, which only they would take and show in their help.
    const auto named = [argc, argv](const std::string& name) {
        for (int i = 1; i < argc; ++i)
            if (name == argv[i]) return true;
        return false;
    };
    const auto command = [&named, everyCommand](CLI::App& parent, const char* name,
                                                const char* description) -> CLI::App* {
        return everyCommand || named(name) ? parent.add_subcommand(name, description) : nullptr;
    };
    CLI::App app(
        "Reads, writes and verifies the chips on a Bexil programmer box, erases its flash, and reads its "
        "thermometer.",
        "bexil");
    app.require_subcommand(1);
    app.fallthrough();
    app.set_version_flag("--version", std::string("bexil ") + BEXIL_VERSION, "Print bexil's version and end");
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

    CLI::App* chips =
        command(app, "chips", "List the chips bexil knows, with their sizes and identification");
    if (named("chips")) {
        chips->add_option("FILTER", request.chipFilter,
                          "Only the chips whose name or family contains this (any case)");
        chips->add_flag("--names", request.namesOnly, "Print the chips' names alone, one per line");
    }
    CLI::App* list = command(app, "list", "Print the serial numbers of the connected boxes");
    CLI::App* probe =
        command(app, "probe", "Name the chip on the box by its identification (SPI flash, 1-Wire chip)");
    ChipArgument chip;
    CLI::App* temperature = command(
        app, "temperature",
        "Read the 1-Wire thermometer CHIP (default auto: the one its ROM's family code names) and print "
        "degrees C with one decimal");
    if (temperature) AddChipArgument(*temperature, chip);

    std::string offsetText;
    std::string lengthText;
    const std::vector<MemoryCommand> chipCommands = {
        {command(app, "erase", "Erase the whole chip (SPI flash): every byte reads 0xFF"),
         Request::Command::Erase},
        {command(app, "unprotect", "Clear the SPI flash's block protection (its status register)"),
         Request::Command::Unprotect},
        {command(app, "blank-check", "Check that every byte of the chip reads 0xFF"),
         Request::Command::BlankCheck},
    };
    for (const MemoryCommand& chipCommand : chipCommands)
        if (chipCommand.app && named(chipCommand.app->get_name())) AddChipArgument(*chipCommand.app, chip);
    std::string organisationText;
    if (chipCommands[2].app && named(chipCommands[2].app->get_name())) {
        AddRegionOptions(*chipCommands[2].app, offsetText, lengthText);
        AddOrganisationOption(*chipCommands[2].app, organisationText);
    }

    CLI::App* production = command(
        app, "production", "Write and verify board after board, each when the box's GO button is pressed");
    CLI::Option* countOption = nullptr;
    if (production) {
        production->require_subcommand(1);
        countOption = production
                          ->add_option("--count", request.boards,
                                       "Stop after N boards on each box (default: at Ctrl+C)")
                          ->type_name("N");
    }

    std::map<std::string, std::string> voltageTexts;
    bool noVerify = false;
    const std::vector<MemoryCommand> memoryCommands = {
        {command(app, "read", "Read the chip into FILE"), Request::Command::Read},
        {command(app, "write", "Write FILE to the chip, then verify it"), Request::Command::Write},
        {command(app, "verify", "Compare the chip with FILE"), Request::Command::Verify},
        {production ? command(*production, "write", "Write FILE to the chip of each board, then verify it")
                    : nullptr,
         Request::Command::Write},
    };
    for (const MemoryCommand& memory : memoryCommands) {
        if (!memory.app || !named(memory.app->get_name())) continue;
        AddChipArgument(*memory.app, chip);
        memory.app->add_option(
            "FILE", request.file,
            "Intel HEX when the name ends in .hex, Motorola S-record in .srec, .s19, .s28, .s37 "
            "or .mot, binary (the chip's bytes) otherwise; "
            "- for standard output (read) or input (write, verify)");
        AddRegionOptions(*memory.app, offsetText, lengthText);
        AddOrganisationOption(*memory.app, organisationText);
        memory.app->add_option("--voltage", voltageTexts["--voltage"], "24xx: supply in volts (default 3.3)")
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
    if (named("write"))
        memoryCommands[1].app->add_flag("--no-verify", noVerify, "Do not read the chip back after writing");
    if (named("read"))
        memoryCommands[0].app->add_flag("--force", request.force, "Replace FILE even when it is read-only");
    std::string fillText;
    for (const std::size_t i : {1, 2, 3}) {
        if (!memoryCommands[i].app || !named(memoryCommands[i].app->get_name())) continue;
        memoryCommands[i]
            .app
            ->add_option("--fill", fillText,
                         "Intel HEX, S-record: the byte the addresses FILE does not cover take "
                         "(default: those are left as the chip holds them, and not compared)")
            ->type_name("BYTE");
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        if (!everyCommand) return std::nullopt;
        SetFooter(app, Footer());
        app.exit(help, std::cout, std::cerr);
        return Parsed::DONE;
    } catch (const CLI::CallForVersion& version) {
        if (!everyCommand) return std::nullopt;
        app.exit(version, std::cout, std::cerr);
        return Parsed::DONE;
    } catch (const CLI::ParseError& error) {
        if (!everyCommand) return std::nullopt;
        std::vector<std::string> commands;
        for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
            commands.push_back(sub->get_name());
        message = UnknownCommand(argc, argv, commands);
        if (message.empty()) message = error.what();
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
    if (request.Gang() && (WasParsed(memoryCommands[0].app) || WasParsed(temperature))) {
        message = std::string(WasParsed(temperature) ? "temperature" : "read") +
                  " takes one box: several would share its output";
        return Parsed::USAGE;
    }
    if (request.json && WasParsed(list)) {
        message = "--json reports actions; list prints one serial number a line";
        return Parsed::USAGE;
    }
    request.production = WasParsed(production);
    if (countOption && countOption->count() > 0 && request.boards < 1) {
        message = "--count " + std::to_string(request.boards) + ": a number of boards, 1 or more";
        return Parsed::USAGE;
    }
    if (WasParsed(chips)) {
        request.command = Request::Command::Chips;
        return Parsed::RUN;
    }
    if (WasParsed(list)) {
        request.command = Request::Command::List;
        return Parsed::RUN;
    }
    if (WasParsed(probe)) {
        request.command = Request::Command::Probe;
        return Parsed::RUN;
    }
    if (WasParsed(temperature)) {
        request.command = Request::Command::Temperature;
        if (chip.positional.empty() && chip.option.empty()) chip.positional = "auto";
        return TakeChip(chip, request, message) ? Parsed::RUN : Parsed::USAGE;
    }

    for (const MemoryCommand& chipCommand : chipCommands) {
        if (!WasParsed(chipCommand.app)) continue;
        request.command = chipCommand.command;
        if (!TakeChip(chip, request, message) || !TakeRegion(offsetText, lengthText, request, message) ||
            !TakeOrganisation(organisationText, request, message))
            return Parsed::USAGE;
        return Parsed::RUN;
    }

    for (const MemoryCommand& memory : memoryCommands)
        if (WasParsed(memory.app)) request.command = memory.command;
    // With --chip, the one argument is the file.
    if (!chip.option.empty() && request.file.empty()) std::swap(request.file, chip.positional);
    if (!chip.option.empty() && !chip.positional.empty()) {
        message = "the chip is given twice: " + chip.positional + " and --chip " + chip.option;
        return Parsed::USAGE;
    }
    if (!TakeChip(chip, request, message)) return Parsed::USAGE;
    if (request.file.empty()) {
        message = "FILE is required";
        return Parsed::USAGE;
    }
    if (!TakeRegion(offsetText, lengthText, request, message) ||
        !TakeOrganisation(organisationText, request, message))
        return Parsed::USAGE;
    if ((request.Gang() || request.production) && IsStandardStream(request.file)) {
        message = "- takes one box: several boxes cannot share standard input";
        return Parsed::USAGE;
    }
    if (request.production && !request.chip) {
        message = "production write takes the chip by name: every board is written as that chip";
        return Parsed::USAGE;
    }

    for (const auto& [option, text] : voltageTexts) {
        if (text.empty()) continue;
        const std::string& name = voltageOptions.at(option);
        const SettingRow* row = request.chip ? ChipSettings(request.chip->settings).Find(name) : nullptr;
        if (!row) {
            message = option + " does not apply to the " +
                      (request.chip ? std::string(request.chip->name) : std::string("chips a probe finds"));
            return Parsed::USAGE;
        }
        double volts = 0;
        if (!ParseVolts(text, volts)) {
            message = option + " " + text + ": not a number of volts";
            return Parsed::USAGE;
        }
        if (!ChipSettings::InRange(*row, volts)) {
            message = option + " " + text + ": out of range (the " + request.chip->name + " works from " +
                      Volts(row->lowestMillivolts) + " V to " + Volts(row->highestMillivolts) + " V)";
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
