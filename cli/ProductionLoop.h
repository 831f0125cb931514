// bexil production write: on one box, board after board, waits for the GO
// button, writes and verifies the chip, shows the board's result on the
// box's LED while it waits for the next press, and reports each board (a
// line, or JSON with --json). Ends at Ctrl+C, SIGTERM or SIGHUP (a board
// being written is cancelled at its next page), after --count boards, or
// when the box is lost.
#ifndef BEXIL_PRODUCTION_LOOP_H
#define BEXIL_PRODUCTION_LOOP_H

#include <functional>
#include <string>

#include "ActionOutcome.h"
#include "ActionReport.h"
#include "ExitCode.h"
#include "Request.h"

class DeviceModel;
class LogSink;
class ProgrammerSession;
class StopRequest;
struct ProgrammerLibrary;

class ProductionLoop {
  public:
    // The LED modes the loop shows.
    static constexpr int ledWaiting = 0;  // no board yet
    static constexpr int ledPassed = 1;
    static constexpr int ledFailed = 2;

    // `summary` holds the box, chip and image on entry, and the counts,
    // result and first failure's cause when Run returns.
    ProductionLoop(ProgrammerLibrary& library, const Request& request, ActionReport& summary);

    // Prints a failed board's message and returns its cause.
    using DescribeFailure = std::function<std::string(const ActionOutcome&, const ProgrammerSession&)>;
    // EXIT_DONE when every board passed and the box stayed.
    ExitCode Run(DeviceModel& model, const DescribeFailure& describeFailure);

  private:
    struct Wait {
        enum Kind { PRESSED, STOPPED, LOST } kind;
        std::string cause;  // LOST: why the box cannot go on
    };
    // One session: the LED shows `led`, then the GO button is polled, with
    // the box's own pause between two polls, until it is pressed or a stop
    // is asked for.
    Wait WaitForGo(LogSink& log, const StopRequest& stop, int led);
    // Leaves the LED showing the last board's result.
    void ShowResult(LogSink& log, int led);
    void PrintBoard(const ActionReport& board);
    bool BoxConnected();

    ProgrammerLibrary& library;
    const Request& request;
    ActionReport& summary;
};

#endif
