#include "ChipProgrammer.h"

#include <algorithm>
#include <cstring>

#include "ChipSequence.h"
#include "DeviceModel.h"
#include "ProgrammerSession.h"
#include "Text.h"

namespace {
// The log lists this many differing words, then how many more there are:
// every word of the EEPROMs, a readable start of a flash.
constexpr std::size_t loggedDifferences = 256;

// Slot bytes, least significant first, as one number.
uint32_t WordValue(const unsigned char* slot, int width) {
    uint32_t value = 0;
    for (int k = width - 1; k >= 0; --k) value = (value << 8) | slot[k];
    return value;
}

// The bits of a word whose bytes are covered, least significant byte first.
uint32_t CoveredMask(const DeviceModel& device, std::size_t slot, int width) {
    uint32_t mask = 0;
    for (int k = width - 1; k >= 0; --k)
        mask = (mask << 8) | (device.Covers(slot + static_cast<std::size_t>(k), 1) ? 0xFFu : 0u);
    return mask;
}

// Upper-case hexadecimal with at least this many digits.
std::string Hex(uint32_t value, int digits) {
    return StringFormat("%0*X", digits, static_cast<unsigned>(value));
}

// What an action that ended early left on the chip, after the work it counted.
std::string ChipState(const ProgrammerSession::Work& work) {
    if (work.total == 0 && !work.changedBefore) return {};
    if (work.done == 0 && !work.changedBefore) return "the chip was not changed";
    if (work.total > 0 && work.done >= work.total) return "the chip is " + work.changed;
    return "the chip is partly " + work.changed;
}

// The first offset in [from, to) where the two images differ, `to` when none:
// equal stretches are passed over a chunk at a time.
std::size_t FirstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                            std::size_t from, std::size_t to) {
    constexpr std::size_t chunk = 4096;
    while (from < to) {
        const std::size_t length = std::min(chunk, to - from);
        if (std::memcmp(a.data() + from, b.data() + from, length) != 0)
            return static_cast<std::size_t>(
                std::mismatch(a.begin() + static_cast<std::ptrdiff_t>(from),
                              a.begin() + static_cast<std::ptrdiff_t>(from + length),
                              b.begin() + static_cast<std::ptrdiff_t>(from))
                    .first -
                a.begin());
        from += length;
    }
    return to;
}

std::string WorkCount(const ProgrammerSession::Work& work) {
    return StringFormat("%zu of %zu ", work.done, work.total) + work.units;
}
}  // namespace

ChipProgrammer::ChipProgrammer(DeviceModel& model, ProgrammerSession& programmerSession)
    : device(model), session(programmerSession) {}

ActionOutcome ChipProgrammer::Run(ActionKind kind) {
    switch (kind) {
        case ActionKind::Write:
            return Write();
        case ActionKind::Read:
            return Read();
        case ActionKind::Verify:
            return Verify();
        case ActionKind::ReadTemperature:
            return ReadTemperature();
        case ActionKind::Erase:
            return Erase();
    }
    return Ended(ActionOutcome::READ_FAILED, "Read");
}

ActionOutcome ChipProgrammer::Ended(ActionOutcome::Result result, const std::string& verb,
                                    const std::string& doneLine) {
    ActionOutcome outcome;
    outcome.result = result;
    const ProgrammerSession::Work& work = session.WorkDone();
    const std::string state = ChipState(work);
    switch (result) {
        case ActionOutcome::DONE:
            outcome.ending = doneLine;
            break;
        case ActionOutcome::OPEN_REFUSED:
            // The open step has logged its answer and "Cannot open programmer.".
            outcome.summary = "failed: the box could not be opened";
            outcome.ending = "Cannot open programmer.";
            return outcome;
        case ActionOutcome::CANCELLED:
            // A stop comes between units: none is half done.
            outcome.summary = "cancelled";
            if (work.done > 0 && work.done < work.total) outcome.summary += " after " + WorkCount(work);
            if (!state.empty()) outcome.summary += ": " + state;
            break;
        default: {
            const std::string cause = session.Problem().empty()
                                          ? std::string("the chip did not answer as it should")
                                          : session.Problem();
            outcome.summary = "failed: " + cause;
            // A failure after the last unit (the close, a blank check) says
            // nothing the count could tell.
            if (work.done == 0 && !work.changedBefore && !state.empty())
                outcome.summary += "; " + state;
            else if (work.done < work.total)
                outcome.summary += "; " + state + " (" + WorkCount(work) + ")";
            else if (work.total == 0 && work.changedBefore)
                outcome.summary += "; " + state;
            break;
        }
    }
    if (result != ActionOutcome::DONE) outcome.ending = verb + " " + outcome.summary + ".";
    if (!outcome.ending.empty()) session.Log(outcome.ending);
    return outcome;
}

ActionOutcome ChipProgrammer::Write() {
    if (!session.Open()) return Ended(ActionOutcome::OPEN_REFUSED, "Write");
    device.TakeUserImage();
    const bool written = device.Chip().sequence->WriteOpened(session, device);
    if (session.Cancelled()) return Ended(ActionOutcome::CANCELLED, "Write");
    // The first cause wins: a write that failed is not verified, whose
    // differences would only hide why it failed.
    if (!written) return Ended(ActionOutcome::NOT_CONFIRMED, "Write");
    if (!device.settingValues.Flag("VerifyAfterWrite", true))
        return Ended(ActionOutcome::DONE, "Write", "Write done.");
    session.Log("Write done.");
    return Verify();
}

ActionOutcome ChipProgrammer::ReadChip(bool intoData, const std::string& verb) {
    // A verification's read ends with "Read done." as well when it succeeded.
    if (!session.Open()) return Ended(ActionOutcome::OPEN_REFUSED, verb);
    std::vector<unsigned char>& target = intoData ? device.data : device.verifyData;
    const bool read = device.Chip().sequence->ReadOpened(session, device, target);
    // A stop asked for after the last block still stops the read: the user
    // did not wait for its end.
    if (session.StopNow()) return Ended(ActionOutcome::CANCELLED, verb);
    if (!read) return Ended(ActionOutcome::READ_FAILED, verb);
    return Ended(ActionOutcome::DONE, verb, "Read done.");
}

ActionOutcome ChipProgrammer::Read() {
    ActionOutcome outcome = ReadChip(true, "Read");
    // Only bytes that came from the chip are shown: a failed read keeps the
    // user's unsaved edits.
    if (outcome.Succeeded()) device.ShowImage();
    return outcome;
}

ActionOutcome ChipProgrammer::Verify() {
    ActionOutcome outcome = ReadChip(false, "Verification");
    if (outcome.result == ActionOutcome::OPEN_REFUSED) {
        session.Log("Verification failed.");
        outcome.ending = "Verification failed.";
    }
    if (!outcome.Succeeded()) return outcome;
    device.TakeUserImage();
    const std::size_t slotWidth = static_cast<std::size_t>(device.maxWordWidth);
    for (int m = 0; m < device.GetMemoryCount(); ++m) {
        const int width = device.GetWordWidth(m);
        const std::size_t first = device.SlotOffset(m, 0);
        const std::size_t end = device.SlotOffset(m, std::max(device.GetWordCount(m), 0));
        // A word whose slot reads back as the image holds it is the same
        // whichever of its bytes a file covered: only the slots with a
        // differing byte are looked at, in order.
        for (std::size_t from = first;;) {
            const std::size_t difference = FirstDifference(device.data, device.verifyData, from, end);
            if (difference == end) break;
            const int w = static_cast<int>((difference - first) / slotWidth);
            from = device.SlotOffset(m, w + 1);
            const std::size_t slot = device.SlotOffset(m, w);
            if (!device.Covers(slot, width)) continue;
            // A byte no file gave is expected as the chip holds it.
            const uint32_t read = WordValue(&device.verifyData[slot], width);
            const uint32_t mask = CoveredMask(device, slot, width);
            const uint32_t expected = (WordValue(&device.data[slot], width) & mask) | (read & ~mask);
            if (expected == read) continue;
            outcome.differences.push_back({m, w, width, expected, read});
            if (outcome.differences.size() > loggedDifferences) continue;
            // The address is the word index.
            session.Log(StringFormat("address 0x%02X: expected 0x", w) + Hex(expected, 2 * width) +
                        ", read 0x" + Hex(read, 2 * width));
        }
    }
    if (outcome.differences.size() > loggedDifferences)
        session.Log(
            StringFormat("... and %zu more differences", outcome.differences.size() - loggedDifferences));
    if (!outcome.differences.empty()) {
        outcome.result = ActionOutcome::DIFFERENT;
        const std::size_t count = outcome.differences.size();
        const bool bytes = outcome.differences.front().width == 1;
        outcome.summary =
            StringFormat("failed: %zu %s of the chip differ", count,
                         bytes ? (count == 1 ? "byte" : "bytes") : (count == 1 ? "word" : "words"));
    }
    outcome.ending = outcome.Succeeded() ? "Verification OK." : "Verification failed.";
    session.Log(outcome.ending);
    return outcome;
}

ActionOutcome ChipProgrammer::Erase() {
    if (!session.Open()) return Ended(ActionOutcome::OPEN_REFUSED, "Erase");
    const bool erased = device.Chip().sequence->EraseOpened(session, device);
    if (session.Cancelled()) return Ended(ActionOutcome::CANCELLED, "Erase");
    if (!erased) return Ended(ActionOutcome::NOT_CONFIRMED, "Erase");
    return Ended(ActionOutcome::DONE, "Erase", "Erase done.");
}

ActionOutcome ChipProgrammer::ReadTemperature() {
    if (!session.Open()) return Ended(ActionOutcome::OPEN_REFUSED, "Temperature read");
    const std::optional<double> temperature = device.Chip().sequence->MeasureOpened(session, device);
    if (session.Cancelled()) return Ended(ActionOutcome::CANCELLED, "Temperature read");
    if (!temperature) return Ended(ActionOutcome::NOT_PRESENT, "Temperature read");
    ActionOutcome outcome;
    outcome.temperature = temperature;
    outcome.ending = StringFormat("Temperature: %.1f degrees C", *temperature);
    return outcome;
}
