// What a gang or a production run tells people on standard output: a line
// per board as it is done, and one table row per box at the end.
#ifndef BEXIL_SUMMARY_TABLE_H
#define BEXIL_SUMMARY_TABLE_H

#include <cstdio>
#include <vector>

#include "ActionReport.h"

// "00A1B2  board 3  passed  0.412 s" or "... failed: <cause>".
void PrintBoardLine(std::FILE* stream, const ActionReport& board);
// The table of every box's report, in the order given, and a last line
// that counts the boxes (or the boards) that passed.
void PrintSummaryTable(std::FILE* stream, const std::vector<ActionReport>& reports);

#endif
