#include "CommandRunner.h"

#include <unistd.h>

#include <cstdio>

#include "AnswerCode.h"
#include "AtomicFile.h"
#include "ChipProgrammer.h"
#include "DeviceModel.h"
#include "ImageFiles.h"
#include "InterruptStop.h"
#include "ProgrammerSession.h"
#include "StderrLog.h"
#include "TerminalProgress.h"

namespace {
constexpr int32_t defaultBox = -1;
constexpr int maxBoxes = 100;
// A verification report lists this many differences, then how many more there are.
constexpr std::size_t listedDifferences = 10;

std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// The file's name as the file system takes it.
wxString FileName(const std::string& path) {
    return wxString(path.c_str(), *wxConvFileName);
}

// A session with the step log and the progress bar on standard error, which
// Ctrl+C stops while it lives.
class Console {
  public:
    Console(ProgrammerLibrary& library, bool verbose)
        : progress(stderr, isatty(STDERR_FILENO) == 1),
          log(verbose, progress),
          interrupt(stop),
          session(library, log, &progress, &stop) {}
    TerminalProgress progress;
    StderrLog log;
    StopRequest stop;
    InterruptStop interrupt;
    ProgrammerSession session;
};
}  // namespace

void PrintError(const std::string& text) {
    std::fprintf(stderr, "bexil: %s\n", text.c_str());
}

CommandRunner::CommandRunner(const Request& checkedRequest) : request(checkedRequest) {}

ExitCode CommandRunner::Run() {
    // The library that lies beside the program (or, installed, in the
    // suite's library folder), by absolute path: never one from the working
    // directory or a search path.
    const int bound = library.Load();
    if (bound != ProgrammerLibrary::LOADED) {
        const std::string path = ProgrammerLibrary::LibraryPath().ToStdString();
        PrintError(bound == ProgrammerLibrary::FILE_NOT_LOADED
                       ? "cannot load the driver library " + path
                       : "the driver library " + path + " lacks commands bexil needs");
        return EXIT_FAILED;
    }
    library.programmerSN = request.serial;
    ExitCode result = EXIT_FAILED;
    switch (request.command) {
        case Request::Command::List:
            result = List();
            break;
        case Request::Command::Read:
            result = Read();
            break;
        case Request::Command::Write:
            result = Write();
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
    }
    library.Unload();
    return result;
}

ExitCode CommandRunner::List() {
    int32_t serials[maxBoxes] = {};
    int32_t count = 0;
    library.AGetProgList(serials, maxBoxes, &count);
    // Never trust the count beyond the buffer handed over.
    count = std::min(std::max(count, 0), maxBoxes);
    for (int i = 0; i < count; ++i) std::printf("%06X\n", static_cast<unsigned>(serials[i]));
    return EXIT_DONE;
}

std::string CommandRunner::BoxName() const {
    return request.serial == defaultBox ? "the default box"
                                        : "box " + Hex(static_cast<uint32_t>(request.serial), 6);
}

bool CommandRunner::LoadFile(DeviceModel& model) {
    const LoadReport report =
        LoadImageFile(model, FileName(request.file), FormatOfPath(FileName(request.file)));
    switch (report.result) {
        case LoadResult::LOADED:
            if (report.wrongChecksums > 0)
                PrintError("warning: " + std::to_string(report.wrongChecksums) + " record(s) in " +
                           request.file + " with a wrong checksum, loaded as they stand");
            return true;
        case LoadResult::CANNOT_OPEN:
            PrintError("cannot read " + request.file + ": " + LoadProblem(model, report));
            return false;
        case LoadResult::WRONG_LENGTH: {
            const int needed = model.GetMemoryOffset(model.GetMemoryCount());
            PrintError(request.file + (report.fileSize < needed ? " is too short" : " is too long") +
                       " for the " + request.chip->name + ": " + std::to_string(report.fileSize) +
                       " bytes, " + std::to_string(needed) + " needed");
        }
            return false;
        case LoadResult::NO_RECORDS:
            PrintError("cannot read " + request.file + ": " + LoadProblem(model, report));
            return false;
    }
    return false;
}

ExitCode CommandRunner::Read() {
    DeviceModel model(*request.chip);
    model.AllocateImage();
    for (const auto& [name, volts] : request.voltages) model.settingValues.SetVolts(name, volts);
    Console console(library, request.verbose);
    ActionOutcome outcome = ChipProgrammer(model, console.session).Read();
    // Ctrl+C after the last block still means no file.
    if (outcome.Succeeded() && console.stop.IsRequested()) outcome.result = ActionOutcome::CANCELLED;
    if (!outcome.Succeeded()) return Failed("read", outcome, console.session);
    // Written only now, whole or not at all: a failed read leaves no file.
    std::string error;
    if (!WriteFileAtomically(request.file, ImageFileBytes(model, FormatOfPath(FileName(request.file))),
                             error)) {
        PrintError("cannot write " + request.file + ": " + error);
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}

ExitCode CommandRunner::Write() {
    DeviceModel model(*request.chip);
    model.AllocateImage();
    if (!LoadFile(model)) return EXIT_FAILED;
    for (const auto& [name, volts] : request.voltages) model.settingValues.SetVolts(name, volts);
    model.settingValues.SetFlag("VerifyAfterWrite", request.verifyAfterWrite);
    Console console(library, request.verbose);
    const ActionOutcome outcome = ChipProgrammer(model, console.session).Write();
    if (!outcome.Succeeded()) return Failed("write", outcome, console.session);
    return EXIT_DONE;
}

ExitCode CommandRunner::Verify() {
    DeviceModel model(*request.chip);
    model.AllocateImage();
    if (!LoadFile(model)) return EXIT_FAILED;
    for (const auto& [name, volts] : request.voltages) model.settingValues.SetVolts(name, volts);
    Console console(library, request.verbose);
    const ActionOutcome outcome = ChipProgrammer(model, console.session).Verify();
    if (!outcome.Succeeded()) return Failed("verify", outcome, console.session);
    return EXIT_DONE;
}

ExitCode CommandRunner::Temperature() {
    DeviceModel model(*request.chip);
    Console console(library, request.verbose);
    const ActionOutcome outcome = ChipProgrammer(model, console.session).ReadTemperature();
    if (!outcome.Succeeded()) return Failed("temperature", outcome, console.session);
    std::printf("%.1f\n", *outcome.temperature);
    return EXIT_DONE;
}

ExitCode CommandRunner::Erase() {
    DeviceModel model(*request.chip);
    model.AllocateImage();
    Console console(library, request.verbose);
    const ActionOutcome outcome = ChipProgrammer(model, console.session).Erase();
    if (!outcome.Succeeded()) return Failed("erase", outcome, console.session);
    return EXIT_DONE;
}

ExitCode CommandRunner::Failed(const std::string& action, const ActionOutcome& outcome,
                               const ProgrammerSession& session) {
    const std::string chip = request.chip->name;
    const std::string problem = session.Problem().ToStdString();
    switch (outcome.result) {
        case ActionOutcome::DONE:
            return EXIT_DONE;
        case ActionOutcome::OPEN_REFUSED: {
            const uint32_t answer = session.OpenAnswer();
            if (answer == Answer::OPEN_NOTFOUND)
                PrintError(request.serial == defaultBox ? "no box is connected"
                                                        : BoxName() + " is not connected");
            else if (answer == Answer::OPEN_CANNOTOPEN)
                PrintError(BoxName() + " is busy: another program is using it");
            else
                PrintError("cannot open " + BoxName() + ": " + AnswerCodeName(answer));
            break;
        }
        case ActionOutcome::NOT_CONFIRMED:
            PrintError(action + " " + chip + " failed: " + problem);
            break;
        case ActionOutcome::READ_FAILED:
            PrintError(action + " " + chip + " failed: " + (action == "write" ? "reading it back: " : "") +
                       (problem.empty() ? "the answers were not the chip's data" : problem));
            break;
        case ActionOutcome::CANCELLED:
            PrintError(action + " " + chip + " cancelled");
            break;
        case ActionOutcome::NOT_PRESENT:
            PrintError("temperature failed: " + (problem.empty() ? "no thermometer answered" : problem));
            break;
        case ActionOutcome::DIFFERENT: {
            const auto& differences = outcome.differences;
            const std::string unit = differences.front().width == 1 ? "bytes" : "words";
            PrintError(action + " " + chip + " failed: " + std::to_string(differences.size()) + " " + unit +
                       " of the chip differ from " + request.file);
            for (std::size_t i = 0; i < differences.size() && i < listedDifferences; ++i) {
                const WordDifference& d = differences[i];
                std::fprintf(stderr, "  address 0x%s: expected 0x%s, read 0x%s\n", Hex(d.word, 2).c_str(),
                             Hex(d.expected, 2 * d.width).c_str(), Hex(d.read, 2 * d.width).c_str());
            }
            if (differences.size() > listedDifferences)
                std::fprintf(stderr, "  ... and %zu more\n", differences.size() - listedDifferences);
            break;
        }
    }
    return EXIT_FAILED;
}
