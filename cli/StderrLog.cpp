/*
 * Prints log lines to standard error, clearing the progress bar before each line and redrawing it
 * afterwards.
 */
#include "StderrLog.h"

#include <cstdio>

#include "TerminalProgress.h"

StderrLog::StderrLog(bool printLines, TerminalProgress& bar) : verbose(printLines), progress(bar) {}

void StderrLog::AddLine(const wxString& line) {
    if (!verbose) return;
    progress.Interrupt();
    std::fprintf(stderr, "%s\n", line.utf8_str().data());
    progress.Resume();
}
