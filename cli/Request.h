// One run of bexil as its command line asks for it, checked.
#ifndef BEXIL_REQUEST_H
#define BEXIL_REQUEST_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ActionKind.h"

struct ChipDescription;

struct Request {
    enum class Command { List, Read, Write, Verify, Temperature, Erase, Chips, Probe, Unprotect, BlankCheck };

    Command command = Command::List;
    const ChipDescription* chip = nullptr;  // the named chip; null for auto until the probe
    // The chip is the one that answers a probe (chip is null until then).
    bool probeChip = false;
    // "-": standard output for read, standard input for write and verify.
    std::string file;
    // chips: what a row's name or family contains (any case); names only.
    std::string chipFilter;
    bool namesOnly = false;
    // --offset and --length: the region of the chip the action and the file
    // cover; none: the whole chip (or the rest of it from the offset).
    std::optional<uint32_t> offset;
    std::optional<uint32_t> length;
    int32_t serial = -1;  // -1: the library's default box
    // A gang: the boxes of several -p (or -p A,B), or every connected box
    // (--all); each runs the action in a worker of its own.
    std::vector<int32_t> boxes;
    bool allBoxes = false;
    // This process is one box's worker of a gang: it runs on `serial` alone
    // and reports in JSON to the gang on standard output.
    bool worker = false;
    // The command line as given, which a gang hands on to its workers.
    std::vector<std::string> arguments;
    // One JSON object per box and action on standard output.
    bool json = false;
    // write: board after board, each on a press of the box's GO button,
    // until stopped or `boards` boards (0: no limit).
    bool production = false;
    long boards = 0;
    bool verbose = false;
    // Setting name and volts, from --voltage, --write-voltage and --read-voltage.
    std::vector<std::pair<std::string, double>> voltages;
    // --org: a 93xx C part's organisation, 16-bit words (ORG high) or bytes;
    // none: words.
    std::optional<bool> organisation16;
    bool verifyAfterWrite = true;
    // read: replace a read-only output file.
    bool force = false;
    // write, verify: the byte an Intel HEX file's uncovered addresses take;
    // none: they are left as the chip holds them (write) or not compared (verify).
    std::optional<int> fill;

    bool Gang() const { return !worker && (allBoxes || boxes.size() > 1); }
    // The action's name in reports: "write", ..., "production".
    const char* ActionName() const {
        if (production) return "production";
        switch (command) {
            case Command::List:
                return "list";
            case Command::Read:
                return ::ActionName(ActionKind::Read);
            case Command::Write:
                return ::ActionName(ActionKind::Write);
            case Command::Verify:
                return ::ActionName(ActionKind::Verify);
            case Command::Temperature:
                return ::ActionName(ActionKind::ReadTemperature);
            case Command::Erase:
                return ::ActionName(ActionKind::Erase);
            case Command::Chips:
                return "chips";
            case Command::Probe:
                return "probe";
            case Command::Unprotect:
                return "unprotect";
            case Command::BlankCheck:
                return "blank-check";
        }
        return "";
    }
};

#endif
