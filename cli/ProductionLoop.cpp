/*
 * Alternates between two kinds of session on the same box: one shows the last result on the LED
 * and polls the GO button, the other writes a board. The scope of one session ends before the next
 * is built, since the driver library keeps one open box per process. The result travels in `led`
 * from a finished board to the next wait, while the counts and the first failure's cause gather in
 * the caller's summary. One stop request, set by the signal handler, is shared by the wait, the
 * write and the loop.
 */
#include "ProductionLoop.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "AnswerCode.h"
#include "ChipProgrammer.h"
#include "ConnectedBoxes.h"
#include "DeviceModel.h"
#include "InterruptStop.h"
#include "JsonResult.h"
#include "ProgrammerLibrary.h"
#include "ProgrammerSession.h"
#include "StderrLog.h"
#include "StopRequest.h"
#include "SummaryTable.h"
#include "TerminalProgress.h"

namespace {
// Between two looks at the GO button the box waits this long (QDelay): a
// press is seen within a twentieth of a second, and the USB link stays quiet.
constexpr int32_t goPollPauseMicroseconds = 50000;

// False means the box did not open and the LED was not touched; the caller then reads the reason
// from the session. On true the session is left open, for the caller to poll on or close.
bool OpenWithLed(ProgrammerSession& session, ProgrammerLibrary& library, int led) {
    if (!session.Open()) return false;
    if (led == ProductionLoop::ledPassed) session.Log("The last board passed: LED 1.");
    if (led == ProductionLoop::ledFailed) session.Log("The last board failed: LED 2.");
    library.QSetActiveLED(led);
    session.LogAnswer("SetActiveLED");
    return true;
}

std::string OpenProblem(uint32_t answer) {
    if (answer == Answer::OPEN_NOTFOUND) return "the box is not connected";
    if (answer == Answer::OPEN_CANNOTOPEN) return "the box is busy: another program is using it";
    return std::string("cannot open the box: ") + AnswerCodeName(answer);
}
}  // namespace

ProductionLoop::ProductionLoop(ProgrammerLibrary& programmerLibrary, const Request& checkedRequest,
                               ActionReport& report)
    : library(programmerLibrary), request(checkedRequest), summary(report) {}

ExitCode ProductionLoop::Run(DeviceModel& model, const DescribeFailure& describeFailure) {
    TerminalProgress progress(stderr, isatty(STDERR_FILENO) == 1);
    StderrLog log(request.verbose, progress);
    StopRequest stop;
    // For the whole run: a stop while waiting for GO ends it as well.
    InterruptStop interrupt(stop);
    int led = ledWaiting;
    bool lost = false;
    // A failed board uses up its number too: with `boards` at 3 and one failure, the run ends with
    // 2 passed and 1 failed.
    for (long board = 1; request.boards == 0 || board <= request.boards; ++board) {
        const Wait wait = WaitForGo(log, stop, led);
        if (wait.kind == Wait::STOPPED) break;
        if (wait.kind == Wait::LOST) {
            lost = true;
            if (summary.cause.empty()) summary.cause = wait.cause;
            std::fprintf(stderr, "bexil: %s: production stopped: %s\n", summary.serial.c_str(),
                         wait.cause.c_str());
            break;
        }
        // The clock starts after the press, so the time spent waiting for GO is not part of a
        // board's seconds.
        const auto started = std::chrono::steady_clock::now();
        ProgrammerSession session(library, log, &progress, &stop);
        const ActionOutcome outcome = ChipProgrammer(model, session).Write();
        ActionReport report = summary;
        report.action = "write";
        report.board = board;
        report.differences = outcome.differences.size();
        if (outcome.Succeeded()) {
            report.result = "done";
            ++summary.passed;
            led = ledPassed;
        } else {
            // A cancelled board is named differently in its report but counts as failed, so a run
            // stopped in the middle of a write returns EXIT_FAILED. A stop during the wait counts
            // no board.
            report.result = outcome.result == ActionOutcome::CANCELLED ? "cancelled" : "failed";
            report.cause = describeFailure(outcome, session);
            if (summary.cause.empty()) summary.cause = report.cause;
            ++summary.failed;
            led = ledFailed;
        }
        report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        PrintBoard(report);
        if (stop.IsRequested()) break;
        // A failure alone does not end the run, as the next board may be good; it ends only if the
        // box is no longer among the connected ones. The board has been printed by then, so its
        // report is not lost.
        if (!outcome.Succeeded() && !BoxConnected()) {
            lost = true;
            break;
        }
    }
    // A lost box is not opened again, and before the first board there is no result to show.
    if (!lost && summary.passed + summary.failed > 0) ShowResult(log, led);
    const bool allPassed = summary.failed == 0 && !lost;
    summary.result = allPassed ? "done" : "failed";
    return allPassed ? EXIT_DONE : EXIT_FAILED;
}

ProductionLoop::Wait ProductionLoop::WaitForGo(LogSink& log, const StopRequest& stop, int led) {
    ProgrammerSession session(library, log, nullptr, &stop);
    if (!OpenWithLed(session, library, led)) return {Wait::LOST, OpenProblem(session.OpenAnswer())};
    session.Log("Waiting for the GO button.");
    while (!stop.IsRequested()) {
        library.QCheckGoButton();
        const uint32_t answer = library.AGetBlocking();
        if (answer == Answer::GO_BUTTON_PRESSED) {
            session.Log("GO button pressed.");
            session.Close();
            return {Wait::PRESSED, {}};
        }
        // Anything but the two GO answers ends the wait. The session is closed first, then the
        // list of connected boxes decides whether the cause names the answer or a disconnection.
        if (answer != Answer::GO_BUTTON_NOT_PRESSED) {
            session.Log(std::string("CheckGoButton: ") + AnswerCodeName(answer));
            session.Close();
            return {Wait::LOST,
                    BoxConnected()
                        ? "the box answered " + std::string(AnswerCodeName(answer)) + " to CheckGoButton"
                        : std::string("the box was disconnected while waiting for GO")};
        }
        // The pause is a queued command with an answer of its own, which must be taken here: left
        // in the queue, it would be read as the answer to the next CheckGoButton.
        library.QDelay(goPollPauseMicroseconds);
        library.AGetBlocking();
    }
    session.Close();
    return {Wait::STOPPED, {}};
}

void ProductionLoop::ShowResult(LogSink& log, int led) {
    ProgrammerSession session(library, log);
    if (OpenWithLed(session, library, led)) session.Close();
}

void ProductionLoop::PrintBoard(const ActionReport& board) {
    if (request.json) {
        std::printf("%s\n", JsonLine(board).c_str());
        std::fflush(stdout);
    } else {
        PrintBoardLine(stdout, board);
    }
}

bool ProductionLoop::BoxConnected() {
    if (summary.serial.empty()) return false;
    const std::vector<int32_t> serials = ConnectedBoxes(library);
    // The summary holds the serial number as hexadecimal text, the library's list holds integers:
    // "00A1B2" becomes 41394. Empty text has returned above, because stoul throws when it finds no
    // digits.
    const auto serial = static_cast<int32_t>(std::stoul(summary.serial, nullptr, 16));
    return std::find(serials.begin(), serials.end(), serial) != serials.end();
}
