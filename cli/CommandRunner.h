// Carries out a checked Request with the core: binds the library beside the
// program, runs the action on the chosen box, reads and writes the file, and
// says what failed in one line on standard error. Gives the exit code.
#ifndef BEXIL_COMMAND_RUNNER_H
#define BEXIL_COMMAND_RUNNER_H

#include <string>

#include "ActionOutcome.h"
#include "ExitCode.h"
#include "ProgrammerLibrary.h"
#include "Request.h"

class DeviceModel;
class ProgrammerSession;

class CommandRunner {
  public:
    explicit CommandRunner(const Request& request);
    ExitCode Run();

  private:
    ExitCode List();
    ExitCode Read();
    ExitCode Write();
    ExitCode Verify();
    ExitCode Temperature();
    ExitCode Erase();

    // The file into the model's cleared image; false (and the message printed) when it cannot be.
    bool LoadFile(DeviceModel& model);
    // The outcome's message, printed; EXIT_FAILED.
    ExitCode Failed(const std::string& action, const ActionOutcome& outcome,
                    const ProgrammerSession& session);
    std::string BoxName() const;

    const Request& request;
    ProgrammerLibrary library;
};

// "bexil: " and the text, on standard error.
void PrintError(const std::string& text);

#endif
