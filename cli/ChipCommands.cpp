// The commands built on the catalogue and on asking the chip what it is:
// chips, probe, unprotect, blank-check, the "auto" chip, and the region of a
// chip a command covers.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "ChipChoice.h"
#include "ChipListing.h"
#include "ChipProbe.h"
#include "ChipProgrammer.h"
#include "CommandRunner.h"
#include "DeviceModel.h"
#include "ProgrammerSession.h"
#include "SpiFlashProtection.h"
#include "StandardStreams.h"

namespace {
std::string Hex(std::size_t value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*zX", digits, value);
    return text;
}

// Up to `most` bytes from the start of a file.
bool ReadFileStart(const std::string& path, std::size_t most, std::vector<unsigned char>& bytes,
                   std::string& error) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    bytes.resize(most);
    bytes.resize(std::fread(bytes.data(), 1, most, file.get()));
    if (std::ferror(file.get())) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}
}  // namespace

ExitCode CommandRunner::Chips() {
    const std::vector<const ChipDescription*> chips = ChipsMatching(request.chipFilter);
    if (chips.empty()) {
        PrintError("no chip's name or family contains '" + request.chipFilter + "'");
        return EXIT_FAILED;
    }
    if (request.namesOnly)
        for (const ChipDescription* row : chips) std::printf("%s\n", row->name);
    else
        for (const std::string& line : ChipTable(chips)) std::printf("%s\n", line.c_str());
    return EXIT_DONE;
}

void CommandRunner::PrintProbeFailure(const ProbeResult& result, const ProgrammerSession& session) {
    switch (result.kind) {
        case ProbeResult::OPEN_REFUSED: {
            ActionOutcome refused;
            refused.result = ActionOutcome::OPEN_REFUSED;
            Failed("probe", refused, session);
            return;
        }
        case ProbeResult::NOTHING:
            PrintBoxError(session.Problem().empty()
                              ? "no chip answered: no SPI flash identification, no 1-Wire ROM (an EEPROM "
                                "cannot name itself: name it)"
                              : "probe failed: " + session.Problem());
            return;
        case ProbeResult::SPI_FLASH:
            PrintBoxError("an SPI flash answered " + result.AnswerText() +
                          ", which is no chip of 'bexil chips'");
            return;
        case ProbeResult::ONE_WIRE:
            PrintBoxError("a 1-Wire chip answered " + result.AnswerText() +
                          ", which is no chip of 'bexil chips'");
            return;
    }
}

ExitCode CommandRunner::Probe() {
    ExitCode code = EXIT_FAILED;
    WithSession([&](ProgrammerSession& session) {
        const ProbeResult result = ProbeChip(session);
        if (!result.chip) return PrintProbeFailure(result, session);
        std::printf("%s\n", result.chip->name);
        code = EXIT_DONE;
    });
    return code;
}

bool CommandRunner::TakeProbedChip() {
    if (!request.probeChip || chip) return true;
    const ChipDescription* found = nullptr;
    WithSession([&](ProgrammerSession& session) {
        const ProbeResult result = ProbeChip(session);
        // A thermometer is asked for: an empty bus says just that.
        if (result.kind == ProbeResult::NOTHING && session.Problem().empty() &&
            request.command == Request::Command::Temperature)
            return PrintBoxError("temperature failed: no thermometer answered on the 1-Wire bus");
        if (!result.chip) return PrintProbeFailure(result, session);
        found = result.chip;
    });
    if (!found) return false;
    const std::string refusal = ChipRefusal(*found, request.command);
    if (!refusal.empty()) {
        PrintBoxError("auto: " + refusal);
        return false;
    }
    chip = found;
    actionReport.chip = chip->name;
    return true;
}

bool CommandRunner::FitRegion(Region& region) {
    const std::string problem = RegionOfChip(request, *chip, region);
    if (!problem.empty()) PrintBoxError(problem);
    return problem.empty();
}

bool CommandRunner::LoadRegion(DeviceModel& model, const Region& region) {
    const bool fromInput = IsStandardStream(request.file);
    const bool wholeChip = !request.offset && !request.length;
    if (!fromInput && wholeChip) return LoadFile(model);
    const std::string name = fromInput ? "standard input" : request.file;
    std::vector<unsigned char> bytes;
    std::string error;
    // One byte more than the region tells a longer file.
    if (fromInput ? !ReadStandardInput(region.length + 1, bytes, error)
                  : !ReadFileStart(request.file, region.length + 1, bytes, error)) {
        PrintBoxError("cannot read " + name + ": " + error);
        return false;
    }
    if (bytes.size() != region.length) {
        PrintBoxError(name + (bytes.size() < region.length ? " is too short" : " is too long") + " for " +
                      (wholeChip ? "the " + std::string(chip->name) : "the region") + ": " +
                      (bytes.size() > region.length ? "more than " + std::to_string(region.length)
                                                    : std::to_string(bytes.size())) +
                      " bytes, " + std::to_string(region.length) + " needed");
        return false;
    }
    std::vector<unsigned char> image = model.FileImage();
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(region.offset));
    model.PlaceFileImage(image, image.size());
    if (region.length < image.size()) {
        // Only the region is written and compared; the rest stays as the chip holds it.
        std::vector<bool> coverage(image.size(), false);
        std::fill_n(coverage.begin() + static_cast<std::ptrdiff_t>(region.offset), region.length, true);
        model.CoverFileBytes(coverage);
    }
    return true;
}

ExitCode CommandRunner::Unprotect() {
    if (!TakeProbedChip()) return EXIT_FAILED;
    ExitCode code = EXIT_FAILED;
    WithSession([&](ProgrammerSession& session) {
        const UnprotectResult result = UnprotectSpiFlash(session, *chip);
        const std::string failed = "unprotect " + std::string(chip->name) + " failed: ";
        char status[8];
        std::snprintf(
            status, sizeof status, "0x%02X",
            result.kind == UnprotectResult::HARDWARE_LOCKED ? result.statusBefore : result.statusAfter);
        switch (result.kind) {
            case UnprotectResult::UNPROTECTED:
            case UnprotectResult::ALREADY_CLEAR:
                code = EXIT_DONE;
                return;
            case UnprotectResult::HARDWARE_LOCKED:
                return PrintBoxError(failed + "the status register is locked (SRWD set, status register " +
                                     status +
                                     ") while W# is held low: take W# high (to VDD), then run "
                                     "unprotect again");
            case UnprotectResult::REFUSED:
                return PrintBoxError(failed + "the chip kept its protection (status register " + status +
                                     ")");
            case UnprotectResult::NOT_FOUND: {
                char id[16];
                std::snprintf(id, sizeof id, "%02X %02X %02X", result.jedecId >> 16,
                              (result.jedecId >> 8) & 0xFF, result.jedecId & 0xFF);
                return PrintBoxError(failed + "no " + chip->name + " found: identification " + id);
            }
            case UnprotectResult::NO_ANSWER:
                return PrintBoxError(failed + (session.Problem().empty()
                                                   ? std::string("the box stopped answering")
                                                   : session.Problem()));
            case UnprotectResult::OPEN_REFUSED: {
                ActionOutcome refused;
                refused.result = ActionOutcome::OPEN_REFUSED;
                Failed("unprotect", refused, session);
                return;
            }
        }
    });
    return code;
}

ExitCode CommandRunner::BlankCheck() {
    Region region;
    if (!TakeProbedChip() || !FitRegion(region)) return EXIT_FAILED;
    DeviceModel model(*chip);
    TakeSettings(model);
    model.AllocateImage();
    ExitCode code = EXIT_FAILED;
    WithSession([&](ProgrammerSession& session) {
        const ActionOutcome outcome = ChipProgrammer(model, session).Read();
        if (!outcome.Succeeded()) {
            Failed("blank-check", outcome, session);
            return;
        }
        const std::vector<unsigned char> image = model.FileImage();
        const auto begin = image.begin() + static_cast<std::ptrdiff_t>(region.offset);
        const auto end = begin + static_cast<std::ptrdiff_t>(region.length);
        const auto notBlank = [](unsigned char byte) { return byte != 0xFF; };
        const auto first = std::find_if(begin, end, notBlank);
        if (first == end) {
            code = EXIT_DONE;
            return;
        }
        const auto count = std::count_if(first, end, notBlank);
        const int digits = image.size() > 0x10000 ? 6 : 4;
        PrintBoxError("the " + std::string(chip->name) + " is not blank: " + std::to_string(count) +
                      (count == 1 ? " byte is" : " bytes are") + " not 0xFF, the first at " +
                      Hex(static_cast<std::size_t>(first - image.begin()), digits) + " (" + Hex(*first, 2) +
                      ")");
    });
    return code;
}
