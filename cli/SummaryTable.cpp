/*
 * Formats reports as text for people: a single line for a finished board, and an aligned table for
 * a set of boxes. The table is first built as rows of strings, because a column's width is known
 * only once all its cells are. The closing line adds up boards as soon as one report is a
 * production run, and otherwise counts the boxes that are done.
 */
#include "SummaryTable.h"

#include <algorithm>
#include <string>

namespace {
// Only 1 takes the singular: "0 boards", "1 board", "2 boards".
std::string Count(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

// A dash keeps the column filled when the report has no checksum.
std::string Crc32(const ActionReport& report) {
    if (!report.crc32) return "-";
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(*report.crc32));
    return text;
}

// The last column: as long as it needs to be.
std::string Result(const ActionReport& report) {
    // For production the counts take the place of the result word, as in "11 passed, 1 failed: "
    // and then the cause.
    std::string text = report.result;
    if (report.action == "production")
        text = std::to_string(report.passed) + " passed, " + std::to_string(report.failed) + " failed";
    if (!report.cause.empty()) text += ": " + report.cause;
    return text;
}
}  // namespace

void PrintBoardLine(std::FILE* stream, const ActionReport& board) {
    const std::string result = board.Done() ? "passed" : board.result;
    std::fprintf(stream, "%s  board %ld  %s  %s s%s%s\n", board.serial.c_str(), board.board, result.c_str(),
                 Seconds(board.seconds).c_str(), board.cause.empty() ? "" : ": ", board.cause.c_str());
    // Shows the line at once even when the stream is a pipe or a file.
    std::fflush(stream);
}

void PrintSummaryTable(std::FILE* stream, const std::vector<ActionReport>& reports) {
    const std::vector<std::string> heads = {"BOX", "CHIP", "ACTION", "BYTES", "SECONDS", "CRC-32", "RESULT"};
    // The heads are the first row, so they count towards the widths and are padded like the
    // others.
    std::vector<std::vector<std::string>> rows = {heads};
    for (const ActionReport& report : reports)
        rows.push_back({report.serial, report.chip, report.action, std::to_string(report.bytes),
                        Seconds(report.seconds), Crc32(report), Result(report)});
    std::vector<std::size_t> widths(heads.size(), 0);
    for (const auto& row : rows)
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    for (const auto& row : rows) {
        std::string line;
        // Stops before the last column, which gets no padding. Other cells are filled up to their
        // column's width plus two spaces: "read" in a column six wide gets 6 - 4 + 2 = 4 spaces.
        for (std::size_t i = 0; i + 1 < row.size(); ++i)
            line += row[i] + std::string(widths[i] - row[i].size() + 2, ' ');
        line += row.back();
        std::fprintf(stream, "%s\n", line.c_str());
    }
    const auto done =
        std::count_if(reports.begin(), reports.end(), [](const ActionReport& r) { return r.Done(); });
    const bool production = std::any_of(reports.begin(), reports.end(),
                                        [](const ActionReport& r) { return r.action == "production"; });
    if (production) {
        long passed = 0, failed = 0;
        for (const ActionReport& report : reports) {
            passed += report.passed;
            failed += report.failed;
        }
        std::fprintf(stream, "%s passed, %ld failed, on %s.\n", Count(passed, "board", "boards").c_str(),
                     failed, Count(static_cast<long>(reports.size()), "box", "boxes").c_str());
    } else {
        // With two of three boxes done this reads "2 of 3 boxes done."
        std::fprintf(stream, "%ld of %s done.\n", static_cast<long>(done),
                     Count(static_cast<long>(reports.size()), "box", "boxes").c_str());
    }
    std::fflush(stream);
}
