#include "CommandRunner.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "AnswerCode.h"
#include "AtomicFile.h"
#include "ChipProgrammer.h"
#include "DeviceModel.h"
#include "ImageFiles.h"
#include "InterruptStop.h"
#include "OutputPath.h"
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
    // Named now: a box that vanishes during the action is still named in its failure.
    if (request.command != Request::Command::List) BoxLabel();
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

std::vector<int32_t> CommandRunner::ConnectedBoxes() {
    std::vector<int32_t> serials(maxBoxes);
    int32_t count = 0;
    library.AGetProgList(serials.data(), maxBoxes, &count);
    // Never trust the count beyond the buffer handed over.
    serials.resize(static_cast<std::size_t>(std::min(std::max(count, 0), maxBoxes)));
    return serials;
}

ExitCode CommandRunner::List() {
    for (const int32_t serial : ConnectedBoxes()) std::printf("%06X\n", static_cast<unsigned>(serial));
    return EXIT_DONE;
}

std::string CommandRunner::BoxLabel() {
    if (boxLabel.empty()) {
        int32_t serial = request.serial;
        if (serial == defaultBox) {
            const std::vector<int32_t> boxes = ConnectedBoxes();
            if (boxes.empty()) return {};
            serial = boxes.front();
        }
        boxLabel = Hex(static_cast<uint32_t>(serial), 6);
    }
    return boxLabel;
}

void CommandRunner::PrintBoxError(const std::string& text) {
    const std::string box = BoxLabel();
    PrintError(box.empty() ? text : box + ": " + text);
}

bool CommandRunner::LoadFile(DeviceModel& model) {
    const LoadReport report =
        LoadImageFile(model, FileName(request.file), FormatOfPath(FileName(request.file)));
    const std::string chip = request.chip->name;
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
                          " for the " + chip + ": " + std::to_string(report.fileSize) + " bytes, " +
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
            text += " (the " + chip + " holds " +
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
    PrintBoxError(request.file + " covers " + std::to_string(covered) + " of the " + chip + "'s " +
                  std::to_string(report.coverage.size()) +
                  " bytes: the others are left as the chip holds them");
    return true;
}

ExitCode CommandRunner::Read() {
    // A read is not spent on a path that cannot take its file.
    const std::string problem = OutputPathProblem(request.file, request.force);
    if (!problem.empty()) {
        PrintBoxError("cannot write " + request.file + ": " + problem);
        return EXIT_FAILED;
    }
    DeviceModel model(*request.chip);
    model.AllocateImage();
    for (const auto& [name, volts] : request.voltages) model.settingValues.SetVolts(name, volts);
    Console console(library, request.verbose);
    ActionOutcome outcome = ChipProgrammer(model, console.session).Read();
    // Ctrl+C after the last block still means no file.
    if (outcome.Succeeded() && console.stop.IsRequested()) {
        outcome.result = ActionOutcome::CANCELLED;
        outcome.summary = "cancelled";
    }
    if (!outcome.Succeeded()) return Failed("read", outcome, console.session);
    // Written only now, whole or not at all: a failed read leaves no file.
    std::string error;
    if (!WriteFileAtomically(request.file, ImageFileBytes(model, FormatOfPath(FileName(request.file))),
                             error)) {
        PrintBoxError("cannot write " + request.file + ": " + error);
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
    switch (outcome.result) {
        case ActionOutcome::DONE:
            return EXIT_DONE;
        case ActionOutcome::OPEN_REFUSED: {
            const uint32_t answer = session.OpenAnswer();
            if (answer == Answer::OPEN_NOTFOUND && request.serial == defaultBox)
                PrintError("no box is connected");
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
            const bool one = differences.size() == 1;
            const std::string unit =
                differences.front().width == 1 ? (one ? "byte" : "bytes") : (one ? "word" : "words");
            PrintBoxError(action + " " + chip + " failed: " + std::to_string(differences.size()) + " " +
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
        default:
            // "temperature" names its chip already.
            PrintBoxError(action + (request.command == Request::Command::Temperature ? "" : " " + chip) +
                          " " + outcome.summary.ToStdString());
            break;
    }
    return EXIT_FAILED;
}
