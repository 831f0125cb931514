/*
 * Wraps each line in Interrupt and Resume, so that a bar on screen is wiped first and redrawn
 * below it.
 */
#include "StderrLog.h"

#include <cstdio>

#include "TerminalProgress.h"

StderrLog::StderrLog(bool printLines, TerminalProgress& bar) : verbose(printLines), progress(bar) {}

void StderrLog::AddLine(const std::string& line) {
    if (!verbose) return;
    progress.Interrupt();
    std::fprintf(stderr, "%s\n", line.c_str());
    progress.Resume();
}
