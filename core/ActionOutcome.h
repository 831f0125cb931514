// How an action ended, for a front end that must say so (the command line's
// exit code and message): the log has the steps.
#ifndef BEXIL_ACTION_OUTCOME_H
#define BEXIL_ACTION_OUTCOME_H

#include <cstdint>
#include <optional>
#include <vector>

#include <wx/string.h>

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
    // The action's last log line, the one a front end shows as its outcome:
    // "Read done.", "Verification OK.", "Write failed: ...".
    wxString ending;

    bool Succeeded() const { return result == DONE; }
};

#endif
