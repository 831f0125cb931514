// How an action ended, for a front end that must say so (the command line's
// exit code and message): the log has the steps.
#ifndef BEXIL_ACTION_OUTCOME_H
#define BEXIL_ACTION_OUTCOME_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One word the chip holds otherwise than the image.
struct WordDifference {
    int memory;
    int word;
    int width;  // bytes
    uint32_t expected;
    uint32_t read;
};

struct ActionOutcome {
    enum Result {
        DONE,
        OPEN_REFUSED,   // the box did not answer OPEN_OK
        NOT_CONFIRMED,  // a write whose steps did not answer as they should, with no verification
        READ_FAILED,    // the answers were not the chip's data
        DIFFERENT,      // a verification found differences
        NOT_PRESENT,    // no thermometer answered
        CANCELLED,      // the front end asked to stop; the box was closed
    };
    Result result = DONE;
    std::vector<WordDifference> differences;
    std::optional<double> temperature;
    // How an action that did not succeed ended, for a line of the front
    // end's own: "failed: the 24LC02 did not acknowledge page 0x08",
    // "cancelled after 12 of 4096 pages: the chip is partly programmed".
    std::string summary;
    // The line a front end shows as the outcome, the action's closing line in
    // the log: "Read done.", "Verification OK.", "Write failed: ...".
    std::string ending;

    bool Succeeded() const { return result == DONE; }
};

#endif
