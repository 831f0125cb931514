// One run of bexil as its command line asks for it, checked.
#ifndef BEXIL_REQUEST_H
#define BEXIL_REQUEST_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ChipDescription;

struct Request {
    enum class Command { List, Read, Write, Verify, Temperature, Erase, Chips, Probe, Unprotect, BlankCheck };

    Command command = Command::List;
    const ChipDescription* chip = nullptr;  // read, write, verify, erase; the DS18B20 for temperature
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
    bool verbose = false;
    // Setting name and volts, from --voltage, --write-voltage and --read-voltage.
    std::vector<std::pair<std::string, double>> voltages;
    bool verifyAfterWrite = true;
    // read: replace a read-only output file.
    bool force = false;
    // write, verify: the byte an Intel HEX file's uncovered addresses take;
    // none: they are left as the chip holds them (write) or not compared (verify).
    std::optional<int> fill;
};

#endif
