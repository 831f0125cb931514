// One action on several boxes at once: bexil -p A -p B ..., -p A,B, --all.
//
// The driver library keeps one open box per process (a second QOpenProg
// answers OPEN_ALREADYOPEN) and one answer queue, so boxes cannot share a
// process, not even on threads of their own. Each box therefore gets a worker
// process: bexil itself, started again (/proc/self/exe, whatever its name or
// path) with the same command line and the box to work on. A worker runs the
// action as a single bexil does and reports in JSON on its standard output;
// its standard error comes here, whole lines, each with the box's serial
// number. A worker that fails, hangs on a vanished box or crashes touches no
// other: the boxes are apart by the operating system itself.
//
// Ctrl+C, SIGTERM or SIGHUP reaches this process only (the workers run in
// process groups of their own) and is passed on once to every worker, which
// stops at its next block as a single bexil does; a second signal ends this
// process, and the kernel then ends every worker at once (each asked for
// SIGTERM when its parent dies).
#ifndef BEXIL_GANG_RUNNER_H
#define BEXIL_GANG_RUNNER_H

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "ActionReport.h"
#include "ExitCode.h"
#include "Request.h"

class GangRunner {
  public:
    explicit GangRunner(const Request& request);
    // 0 when every box did its action (a production run: every board passed).
    ExitCode Run();

  private:
    struct Worker {
        std::string serial;
        pid_t pid = -1;
        int output = -1;                    // the worker's standard output: its JSON lines
        int errors = -1;                    // its standard error
        std::string outputText, errorText;  // what came after the last whole line
        std::optional<ActionReport> report;
        int status = 0;
    };

    // The serial numbers to work on; empty (and said why) when there are none.
    std::vector<std::string> Boxes();
    bool Start(Worker& worker);
    // Reads what is there; false at the end of the stream.
    bool Take(Worker& worker, int& descriptor, std::string& pending, bool isOutput);
    void OutputLine(Worker& worker, const std::string& line);
    void ErrorLine(const Worker& worker, const std::string& line);
    // The report of a worker that ended without one.
    ActionReport Missing(const Worker& worker) const;

    const Request& request;
    std::vector<Worker> workers;
};

#endif
