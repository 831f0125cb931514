#include "CommandRunner.h"

#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>

#include "AnswerCode.h"
#include "AtomicFile.h"
#include "ChipProgrammer.h"
#include "ConnectedBoxes.h"
#include "DeviceModel.h"
#include "ImageFiles.h"
#include "InterruptStop.h"
#include "JsonResult.h"
#include "MicrowireEepromFamily.h"
#include "OutputPath.h"
#include "ProductionLoop.h"
#include "ProgrammerSession.h"
#include "StandardStreams.h"
#include "StderrLog.h"
#include "SummaryTable.h"
#include "TerminalProgress.h"

namespace {
// Stands for no chosen box: BoxLabel then takes the first connected one.
constexpr int32_t defaultBox = -1;
constexpr const char* overCurrentAdvice =
    "check the chip and its wiring (a short, a chip the wrong way round, a part drawing too much)";
// A verification report lists this many differences, then how many more there are.
constexpr std::size_t listedDifferences = 10;

std::string Hex(uint32_t value, int digits) {
    char text[16];
    // The digits are a minimum, not a limit: Hex(5, 6) gives "000005", while Hex(0x1A2B, 2) still
    // gives "1A2B".
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// The progress bar, watching for a stop that comes while the chip erases on
// its own: an erase cannot be stopped once begun, so the user is told at
// once that the chip is finishing it, and the action stops after it.
class EraseWatch : public ProgressSink {
  public:
    // Holds references to the bar and the stop request, so both must outlive the watch.
    EraseWatch(TerminalProgress& bar, const StopRequest& stopRequest,
               std::function<void()> onStopWhileErasing)
        : progress(bar), stop(stopRequest), tell(std::move(onStopWhileErasing)) {}

    void Begin(const std::string& taskName, std::size_t total) override {
        task = taskName;
        progress.Begin(taskName, total);
    }
    void Advance(std::size_t done) override {
        if (Erasing() && stop.IsRequested()) Tell();
        progress.Advance(done);
    }
    void End() override {
        if (Erasing()) {
            eraseEnded = true;
            stoppedBeforeEraseEnded = stop.IsRequested();
        }
        progress.End();
        task.clear();
    }
    // Whether the stop came only after an erase had ended.
    bool StoppedAfterTheErase() const { return eraseEnded && !stoppedBeforeEraseEnded; }

  private:
    // Matches the task name passed to Begin letter for letter. If that name changes, the message
    // about a running erase and the check for a completed one stop working without any error.
    bool Erasing() const { return task == "Erasing"; }
    void Tell() {
        // Advance comes here again and again while the stop stands, but the user is told once.
        if (told) return;
        told = true;
        // The bar and the message both go to standard error, so the bar is interrupted around the
        // text.
        progress.Interrupt();
        tell();
        progress.Resume();
    }

    TerminalProgress& progress;
    const StopRequest& stop;
    std::function<void()> tell;
    std::string task;
    bool told = false;
    bool eraseEnded = false;
    bool stoppedBeforeEraseEnded = false;
};

// A session with the step log and the progress bar on standard error, which
// Ctrl+C stops while it lives.
class Console {
  public:
    // The bar is told whether standard error is a terminal.
    Console(ProgrammerLibrary& library, bool verbose, std::function<void()> onStopWhileErasing)
        : progress(stderr, isatty(STDERR_FILENO) == 1),
          watch(progress, stop, std::move(onStopWhileErasing)),
          log(verbose, progress),
          interrupt(stop),
          session(library, log, &watch, &stop) {}
    // The order of these members matters. They are built from top to bottom, and watch, log,
    // interrupt and session each use ones above them. They are destroyed in reverse, so the
    // session ends while its log, watch and stop request still exist.
    TerminalProgress progress;
    StopRequest stop;
    EraseWatch watch;
    StderrLog log;
    InterruptStop interrupt;
    ProgrammerSession session;
};
}  // namespace

void PrintError(const std::string& text) {
    std::fprintf(stderr, "bexil: %s\n", text.c_str());
}

// chip starts as the named row, or null for auto. Read, Write, Verify, Temperature and Erase use
// it only after TakeProbedChip has succeeded.
CommandRunner::CommandRunner(const Request& checkedRequest)
    : request(checkedRequest), chip(checkedRequest.chip) {}

ExitCode CommandRunner::Run() {
    // The catalogue needs no box.
    if (request.command == Request::Command::Chips) return Chips();
    const auto started = std::chrono::steady_clock::now();
    actionReport.action = request.ActionName();
    if (request.chip) actionReport.chip = request.chip->name;
    // The library that lies beside the program (or, installed, in the
    // suite's library folder), by absolute path: never one from the working
    // directory or a search path.
    const int bound = library.Load();
    if (bound != ProgrammerLibrary::LOADED) {
        const std::string path = ProgrammerLibrary::LibraryPath();
        lastMessage = bound == ProgrammerLibrary::FILE_NOT_LOADED
                          ? "cannot load the driver library " + path
                          : "the driver library " + path + " lacks commands bexil needs";
        PrintError(lastMessage);
        actionReport.cause = lastMessage;
        if (request.json && request.command != Request::Command::List) PrintReport();
        return EXIT_FAILED;
    }
    library.programmerSN = request.serial;
    if (request.command != Request::Command::List) actionReport.serial = BoxLabel();
    // Named now: a box that vanishes during the action is still named in its failure.
    if (request.command != Request::Command::List) connectedAtStart = StillConnected();
    ExitCode result = EXIT_FAILED;
    switch (request.command) {
        case Request::Command::List:
            result = List();
            break;
        case Request::Command::Read:
            result = Read();
            break;
        case Request::Command::Write:
            result = request.production ? Production() : Write();
            break;
        case Request::Command::Verify:
            result = Verify();
            break;
        case Request::Command::Temperature:
            result = Temperature();
            break;
        case Request::Command::Erase:
            result = Erase();
            break;
        case Request::Command::Probe:
            result = Probe();
            break;
        case Request::Command::Unprotect:
            result = Unprotect();
            break;
        case Request::Command::BlankCheck:
            result = BlankCheck();
            break;
        case Request::Command::Chips:
            break;
    }
    if (request.command != Request::Command::List) {
        actionReport.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // A production run reports its own result: the first failed board's cause.
        if (!request.production) {
            actionReport.result = result == EXIT_DONE ? "done" : cancelled ? "cancelled" : "failed";
            if (result != EXIT_DONE) actionReport.cause = lastMessage;
        } else if (result != EXIT_DONE && actionReport.cause.empty()) {
            actionReport.cause = lastMessage;
        }
        PrintReport();
    }
    library.Unload();
    return result;
}

void CommandRunner::PrintReport() {
    // JSON takes precedence, so a production run with --json prints its line and no table.
    if (request.json) {
        std::printf("%s\n", JsonLine(actionReport).c_str());
        // Standard output is buffered in blocks when it goes to a pipe; the flush hands the line
        // to its reader at once.
        std::fflush(stdout);
    } else if (request.production) {
        PrintSummaryTable(stdout, {actionReport});
    }
}

// covered is the number of bytes that are really known.
void CommandRunner::DescribeImage(const std::vector<unsigned char>& image, std::size_t covered) {
    if (!Reporting()) return;
    actionReport.bytes = covered;
    // A checksum is given only when every byte is known. With 128 of 256 bytes covered the report
    // has bytes 128 and no CRC, since the rest of the image is not data from the file.
    if (covered == image.size())
        actionReport.crc32 =
            static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), image.data(), static_cast<uInt>(image.size())));
}

void CommandRunner::DescribeImage(DeviceModel& model) {
    // The image is fetched only when a report is wanted.
    if (Reporting()) DescribeImage(model.FileImage(), model.CoveredBytes());
}

ExitCode CommandRunner::List() {
    // Six digits at least, padded with zeros: 0x1A2B prints as 001A2B, the same form as BoxLabel
    // gives.
    for (const int32_t serial : ConnectedBoxes(library)) std::printf("%06X\n", static_cast<unsigned>(serial));
    return EXIT_DONE;
}

std::string CommandRunner::BoxLabel() {
    // The label is kept once found, so a box that is unplugged later can still be named, and the
    // default box stays the same one for the whole run. An empty result is not kept: the next call
    // looks again.
    if (boxLabel.empty()) {
        int32_t serial = request.serial;
        if (serial == defaultBox) {
            const std::vector<int32_t> boxes = ConnectedBoxes(library);
            if (boxes.empty()) return {};
            serial = boxes.front();
        }
        boxLabel = Hex(static_cast<uint32_t>(serial), 6);
    }
    return boxLabel;
}

bool CommandRunner::StillConnected() {
    // Goes by the label instead of request.serial, because for the default box only the label
    // tells which box was meant. The label is turned back into a number to search the list of
    // connected boxes.
    const std::string label = BoxLabel();
    if (label.empty()) return false;
    const uint32_t serial = static_cast<uint32_t>(std::stoul(label, nullptr, 16));
    const std::vector<int32_t> boxes = ConnectedBoxes(library);
    return std::find(boxes.begin(), boxes.end(), static_cast<int32_t>(serial)) != boxes.end();
}

void CommandRunner::PrintBoxError(const std::string& text) {
    // Kept before printing, without the box's label: Run and the production callback use this text
    // as the cause, and the report has the serial in a field of its own.
    lastMessage = text;
    const std::string box = BoxLabel();
    PrintError(box.empty() ? text : box + ": " + text);
}

bool CommandRunner::LoadFile(DeviceModel& model) {
    const LoadReport report = LoadImageFile(model, request.file, FormatOfPath(request.file));
    const std::string chipName = chip->name;
    switch (report.result) {
        case LoadResult::LOADED:
            break;
        case LoadResult::CANNOT_OPEN:
        case LoadResult::NO_RECORDS:
            PrintBoxError("cannot read " + request.file + ": " + LoadProblem(model, report));
            return false;
        case LoadResult::WRONG_LENGTH: {
            const int needed = model.GetMemoryOffset(model.GetMemoryCount());
            PrintBoxError(request.file + (report.fileSize < needed ? " is too short" : " is too long") +
                          " for the " + chipName + ": " + std::to_string(report.fileSize) + " bytes, " +
                          std::to_string(needed) + " needed");
            return false;
        }
    }
    // A file with a damaged or cut-short record never reaches the chip.
    const IntelHexProblems& problems = report.problems;
    if (problems.Count() > 0) {
        std::string text =
            request.file + " line " + std::to_string(problems.firstLine) + ": " + problems.first;
        if (problems.recordsBeyond > 0 && problems.first == "data beyond the end of the memory")
            text += " (the " + chipName + " holds " +
                    std::to_string(model.GetMemoryOffset(model.GetMemoryCount())) + " bytes)";
        if (problems.Count() > 1) text += ", and " + std::to_string(problems.Count() - 1) + " more problems";
        PrintBoxError(text + "; nothing was sent to the box");
        return false;
    }
    const std::size_t covered =
        static_cast<std::size_t>(std::count(report.coverage.begin(), report.coverage.end(), true));
    if (report.coverage.empty() || covered == report.coverage.size()) return true;
    if (request.fill) {
        // The uncovered bytes become part of the image.
        std::vector<unsigned char> image = model.FileImage();
        for (std::size_t i = 0; i < image.size(); ++i)
            if (!report.coverage[i]) image[i] = static_cast<unsigned char>(*request.fill);
        model.PlaceFileImage(image, image.size());
        return true;
    }
    model.CoverFileBytes(report.coverage);
    PrintBoxError(request.file + " covers " + std::to_string(covered) + " of the " + chipName + "'s " +
                  std::to_string(report.coverage.size()) +
                  " bytes: the others are left as the chip holds them");
    return true;
}

ExitCode CommandRunner::Read() {
    const bool toOutput = IsStandardStream(request.file);
    // A read is not spent on a path that cannot take its file.
    const std::string problem = toOutput ? std::string() : OutputPathProblem(request.file, request.force);
    if (!problem.empty()) {
        PrintBoxError("cannot write " + request.file + ": " + problem);
        return EXIT_FAILED;
    }
    Region region;
    if (!TakeProbedChip() || !FitRegion(region)) return EXIT_FAILED;
    DeviceModel model(*chip);
    TakeSettings(model);
    model.AllocateImage();
    Console console(library, request.verbose, [this] { TellErasing(); });
    ActionOutcome outcome = ChipProgrammer(model, console.session).Read();
    // Ctrl+C after the last block still means no file.
    if (outcome.Succeeded() && console.stop.IsRequested()) {
        outcome.result = ActionOutcome::CANCELLED;
        outcome.summary = "cancelled";
    }
    if (!outcome.Succeeded()) return Failed("read", outcome, console.session);
    DescribeImage(model);
    std::vector<unsigned char> bytes;
    if (request.offset || request.length) {
        const std::vector<unsigned char> image = model.FileImage();
        bytes.assign(image.begin() + static_cast<std::ptrdiff_t>(region.offset),
                     image.begin() + static_cast<std::ptrdiff_t>(region.offset + region.length));
    } else {
        bytes = ImageFileBytes(model, toOutput ? ImageFormat::Binary : FormatOfPath(request.file));
    }
    // Written only now, whole or not at all: a failed read leaves no file.
    std::string error;
    if (toOutput ? !WriteStandardOutput(bytes, error) : !WriteFileAtomically(request.file, bytes, error)) {
        PrintBoxError("cannot write " + (toOutput ? std::string("standard output") : request.file) + ": " +
                      error);
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}

ExitCode CommandRunner::Write() {
    Region region;
    if (!TakeProbedChip() || !FitRegion(region)) return EXIT_FAILED;
    DeviceModel model(*chip);
    TakeSettings(model);
    model.AllocateImage();
    // Runs before the console exists, so a refused file ends the command without the write session
    // being opened.
    if (!LoadRegion(model, region)) return EXIT_FAILED;
    // The verification is not a separate call here: the programmer learns from this setting
    // whether to do it as part of the write.
    model.settingValues.SetFlag("VerifyAfterWrite", request.verifyAfterWrite);
    // Described before the write starts, so the report of a failed write still says what was to be
    // written.
    DescribeImage(model);
    Console console(library, request.verbose, [this] { TellErasing(); });
    const ActionOutcome outcome = ChipProgrammer(model, console.session).Write();
    if (!outcome.Succeeded()) return Failed("write", outcome, console.session);
    return EXIT_DONE;
}

ExitCode CommandRunner::Verify() {
    Region region;
    if (!TakeProbedChip() || !FitRegion(region)) return EXIT_FAILED;
    DeviceModel model(*chip);
    TakeSettings(model);
    model.AllocateImage();
    if (!LoadRegion(model, region)) return EXIT_FAILED;
    DescribeImage(model);
    Console console(library, request.verbose, [this] { TellErasing(); });
    // Differences found by the comparison come back as an unsuccessful outcome, so Failed lists
    // them and the exit code is that of a failure.
    const ActionOutcome outcome = ChipProgrammer(model, console.session).Verify();
    if (!outcome.Succeeded()) return Failed("verify", outcome, console.session);
    return EXIT_DONE;
}

// Only what the user gave is set; everything else keeps the model's defaults. Read, Write, Verify
// and Production call this before they allocate the image.
void CommandRunner::TakeSettings(DeviceModel& model) const {
    for (const auto& [name, volts] : request.voltages) model.settingValues.SetVolts(name, volts);
    if (request.organisation16)
        model.settingValues.SetFlag(MicrowireEepromFamily::organisationSetting, *request.organisation16);
}

ExitCode CommandRunner::Temperature() {
    if (!TakeProbedChip()) return EXIT_FAILED;
    DeviceModel model(*chip);
    Console console(library, request.verbose, [this] { TellErasing(); });
    const ActionOutcome outcome = ChipProgrammer(model, console.session).ReadTemperature();
    if (!outcome.Succeeded()) return Failed("temperature", outcome, console.session);
    // The temperature is read from the outcome only after success has been checked.
    actionReport.degrees = *outcome.temperature;
    // With --json the reading goes into the report alone, so standard output is not mixed with a
    // bare number.
    if (!request.json) std::printf("%.1f\n", *outcome.temperature);
    return EXIT_DONE;
}

ExitCode CommandRunner::Erase() {
    if (!TakeProbedChip()) return EXIT_FAILED;
    DeviceModel model(*chip);
    model.AllocateImage();
    if (Reporting()) {
        // What the chip holds once erased.
        const std::vector<unsigned char> erased(model.FileImage().size(), 0xFF);
        DescribeImage(erased, erased.size());
    }
    Console console(library, request.verbose, [this] { TellErasing(); });
    const ActionOutcome outcome = ChipProgrammer(model, console.session).Erase();
    // A reference into the session, to be used only while the console lives.
    const ProgrammerSession::Work& work = console.session.WorkDone();
    // Three things must hold together: the action was cancelled, the stop came after the erase had
    // ended, and all the work was done. The test for a total above 0 matters because 0 of 0 would
    // otherwise pass as complete. Failed is not called, so cancelled stays false and Run reports
    // the erase as done.
    if (outcome.result == ActionOutcome::CANCELLED && console.watch.StoppedAfterTheErase() &&
        work.total > 0 && work.done >= work.total) {
        // The chip had erased itself whole before the stop came: only its
        // blank check was left out.
        PrintBoxError(std::string("erase ") + chip->name +
                      ": stopped after the erase had completed; the chip is erased (not blank-checked)");
        return EXIT_DONE;
    }
    if (!outcome.Succeeded()) return Failed("erase", outcome, console.session);
    return EXIT_DONE;
}

// Gives a piece of work the same log, progress bar and Ctrl+C handling as the commands above. The
// session ends when work returns, so the callback must not keep the reference.
void CommandRunner::WithSession(const std::function<void(ProgrammerSession&)>& work) {
    Console console(library, request.verbose, [this] { TellErasing(); });
    work(console.session);
}

ExitCode CommandRunner::Production() {
    // Takes the row from the request without a probe; the command line accepts a production run
    // only with a named chip.
    DeviceModel model(*request.chip);
    TakeSettings(model);
    model.AllocateImage();
    // The file is loaded once, before the loop, so a bad file ends the run before any board is
    // written and later changes to the file have no effect.
    if (!LoadFile(model)) return EXIT_FAILED;
    // Boards are verified in every production run; --no-verify is offered only on the plain write.
    model.settingValues.SetFlag("VerifyAfterWrite", true);
    DescribeImage(model);
    ProductionLoop loop(library, request, actionReport);
    // The loop calls back for a failed board. Failed prints the message and leaves it in
    // lastMessage, which is returned as that board's cause; its exit code is not needed here.
    return loop.Run(model, [this](const ActionOutcome& outcome, const ProgrammerSession& session) {
        Failed("write", outcome, session);
        return lastMessage;
    });
}

// Called by EraseWatch from within the running erase, so it only prints and does not wait itself.
void CommandRunner::TellErasing() {
    PrintBoxError(std::string("stopping: the ") + chip->name +
                  " is finishing its erase, which cannot be stopped once begun; waiting for it");
}

ExitCode CommandRunner::Failed(const std::string& action, const ActionOutcome& outcome,
                               const ProgrammerSession& session) {
    const std::string chipName = chip ? chip->name : "";
    cancelled = outcome.result == ActionOutcome::CANCELLED;
    switch (outcome.result) {
        case ActionOutcome::DONE:
            return EXIT_DONE;
        case ActionOutcome::OPEN_REFUSED: {
            const uint32_t answer = session.OpenAnswer();
            const ProgrammerSession::Work& work = session.WorkDone();
            if (answer == Answer::OPEN_NOTFOUND && connectedAtStart)
                // Between two steps of the action (a write and its verification).
                PrintBoxError(action + " " + chipName + " failed: the box was disconnected during the " +
                              action +
                              (work.total > 0 && work.done >= work.total
                                   ? "; the chip is " + work.changed + " but not verified"
                                   : std::string()) +
                              "; connect it again and repeat the " + action);
            else if (answer == Answer::FATAL_OVERCURRENTVDD || answer == Answer::FATAL_OVERCURRENTVPP)
                PrintBoxError(std::string("cannot open the box: it stopped after an over-current (") +
                              AnswerCodeName(answer) + "): " + overCurrentAdvice +
                              ", then unplug the box and connect it again");
            else if (answer == Answer::OPEN_NOTFOUND && request.serial == defaultBox)
                PrintBoxError("no box is connected");
            else if (answer == Answer::OPEN_NOTFOUND)
                PrintBoxError("no such box is connected ('bexil list' shows the boxes)");
            else if (answer == Answer::OPEN_CANNOTOPEN)
                PrintBoxError("the box is busy: another program is using it");
            else
                PrintBoxError(std::string("cannot open the box: ") + AnswerCodeName(answer));
            break;
        }
        case ActionOutcome::DIFFERENT: {
            const auto& differences = outcome.differences;
            actionReport.differences = differences.size();
            const bool one = differences.size() == 1;
            const std::string unit =
                differences.front().width == 1 ? (one ? "byte" : "bytes") : (one ? "word" : "words");
            PrintBoxError(action + " " + chipName + " failed: " + std::to_string(differences.size()) + " " +
                          unit + " of the chip " + (one ? "differs" : "differ") + " from " + request.file);
            for (std::size_t i = 0; i < differences.size() && i < listedDifferences; ++i) {
                const WordDifference& d = differences[i];
                std::fprintf(stderr, "  address 0x%s: expected 0x%s, read 0x%s\n", Hex(d.word, 2).c_str(),
                             Hex(d.expected, 2 * d.width).c_str(), Hex(d.read, 2 * d.width).c_str());
            }
            if (differences.size() > listedDifferences)
                std::fprintf(stderr, "  ... and %zu more\n", differences.size() - listedDifferences);
            break;
        }
        default: {
            // "temperature" names its chip already.
            std::string text = action +
                               (request.command == Request::Command::Temperature ? "" : " " + chipName) +
                               " " + outcome.summary;
            // What to do about what happened to the box itself.
            if (session.OverCurrent())
                text += "; the box switched the supplies off: " + std::string(overCurrentAdvice) +
                        " before trying again";
            else if (connectedAtStart && !StillConnected())
                text += "; the box was disconnected: connect it again and repeat the " + action;
            PrintBoxError(text);
            break;
        }
    }
    return EXIT_FAILED;
}
