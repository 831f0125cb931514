// Carries out a checked Request with the core: binds the library beside the
// program, runs the action on the chosen box, reads and writes the file, and
// says what failed in one line on standard error. Gives the exit code.
#ifndef BEXIL_COMMAND_RUNNER_H
#define BEXIL_COMMAND_RUNNER_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ActionOutcome.h"
#include "ActionReport.h"
#include "ExitCode.h"
#include "ProgrammerLibrary.h"
#include "Region.h"
#include "Request.h"

class DeviceModel;
class ProgrammerSession;
struct ChipDescription;
struct ProbeResult;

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
    // ChipCommands.cpp: the catalogue, the probe and what builds on it.
    ExitCode Chips();
    ExitCode Probe();
    ExitCode Unprotect();
    ExitCode BlankCheck();
    // With "auto", the chip a probe finds becomes the chip; false (and the
    // message printed) when none answered or it cannot do the command.
    bool TakeProbedChip();
    // The settings the command line gives (voltages, organisation) into the
    // model, before its image is laid out.
    void TakeSettings(DeviceModel& model) const;
    // Why a probe named no chip of the catalogue, printed.
    void PrintProbeFailure(const ProbeResult& result, const ProgrammerSession& session);
    // The region of the chip the command covers; false (and the message printed) when it does not fit.
    bool FitRegion(Region& region);
    // A binary file or standard input that holds the region, into the
    // model's image, the region alone covered; false (and the message
    // printed) when it cannot be read or has another length.
    bool LoadRegion(DeviceModel& model, const Region& region);
    // One box session with the step log and the progress bar on standard error.
    void WithSession(const std::function<void(ProgrammerSession&)>& work);
    // write, board after board on GO presses (ProductionLoop).
    ExitCode Production();
    // The image's size (the bytes a file covers) and, when it is whole,
    // its CRC-32, into the report; nothing when no report is printed.
    void DescribeImage(const std::vector<unsigned char>& image, std::size_t covered);
    void DescribeImage(DeviceModel& model);
    // Whether PrintReport prints anything.
    bool Reporting() const { return request.json || request.production; }
    // The report on standard output: a JSON line with --json, else a
    // production run's summary table.
    void PrintReport();

    // The file into the model's cleared image; false (and the message printed) when it cannot be.
    bool LoadFile(DeviceModel& model);
    // The outcome's message, printed; EXIT_FAILED.
    ExitCode Failed(const std::string& action, const ActionOutcome& outcome,
                    const ProgrammerSession& session);
    // The serial number of the box an action runs on ("25F080"): the one
    // asked for, else the first connected; empty when there is none.
    std::string BoxLabel();
    // Whether the box the action runs on is in the library's list.
    bool StillConnected();
    // "bexil: 25F080: " and the text, on standard error.
    void PrintBoxError(const std::string& text);
    // Tells the user, when Ctrl+C comes while the chip erases, that the
    // action stops once the chip has finished.
    void TellErasing();

    const Request& request;
    // The request's chip, or the one a probe found.
    const ChipDescription* chip;
    ProgrammerLibrary library;
    std::string boxLabel;
    bool connectedAtStart = false;
    ActionReport actionReport;
    // The last line bexil printed about the box: a failure's cause.
    std::string lastMessage;
    bool cancelled = false;
};

// "bexil: " and the text, on standard error.
void PrintError(const std::string& text);

#endif
