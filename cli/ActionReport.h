// What one action did on one box, as --json prints it and a gang's summary
// table shows it.
#ifndef BEXIL_ACTION_REPORT_H
#define BEXIL_ACTION_REPORT_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct ActionReport {
    std::string serial;  // "00A1B2"; empty when no box was found
    std::string chip;
    // "read", "write", "verify", "erase", "temperature"; "production" for
    // the end of a production run, whose boards report as "write".
    std::string action;
    std::string result = "failed";  // "done", "failed" or "cancelled"
    std::string cause;              // the first cause, as bexil printed it; empty when done
    double seconds = 0;
    std::size_t bytes = 0;  // of the image the action wrote, compared, read or erased
    // Of that image in the binary file's layout; none when the file covers
    // only part of the chip, or the action has no image.
    std::optional<uint32_t> crc32;
    std::size_t differences = 0;  // words a verification found different
    std::optional<double> degrees;
    long board = 0;   // production: the board's number on its box, from 1
    long passed = 0;  // production's end: boards that passed and failed
    long failed = 0;

    bool Done() const { return result == "done"; }
};

#endif
