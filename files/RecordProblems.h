// What was wrong in the records of a text image file (Intel HEX, S-record).
// Each line counts once, with the first problem it has.
#ifndef BEXIL_RECORD_PROBLEMS_H
#define BEXIL_RECORD_PROBLEMS_H

#include <cstddef>
#include <string>

struct RecordProblems {
    std::size_t wrongChecksums = 0;
    // Shorter than its count promises (an S-record also longer), an odd
    // number of digits, or a character that is no hexadecimal digit.
    std::size_t malformed = 0;
    std::size_t unknownTypes = 0;
    // Lines with text that are no record (a leading blank, a stray word).
    std::size_t notRecords = 0;
    // Records with data beyond the image, and how many bytes that was.
    std::size_t recordsBeyond = 0;
    std::size_t bytesBeyond = 0;
    // Record count records (S-record S5, S6) that disagree with the number
    // of data records before them.
    std::size_t wrongCounts = 0;
    // No end record before the file ended (a truncated file).
    bool missingEnd = false;
    // The first problem and its line (counted from 1): "the checksum is wrong".
    std::size_t firstLine = 0;
    std::string first;

    std::size_t Count() const {
        return wrongChecksums + malformed + unknownTypes + notRecords + recordsBeyond + wrongCounts +
               (missingEnd ? 1 : 0);
    }
};

#endif
