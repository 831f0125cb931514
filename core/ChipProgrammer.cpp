#include "ChipProgrammer.h"

#include "ChipSequence.h"
#include "DeviceModel.h"
#include "ProgrammerSession.h"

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

// Upper-case hexadecimal with at least this many digits.
wxString Hex(uint32_t value, int digits) {
    wxString text = wxString::Format("%X", value);
    while (static_cast<int>(text.length()) < digits) text.Prepend("0");
    return text;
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
    return {ActionOutcome::READ_FAILED, {}, {}, {}};
}

ActionOutcome ChipProgrammer::Write() {
    if (!session.Open()) return {ActionOutcome::OPEN_REFUSED, {}, {}, "Cannot open programmer."};
    device.TakeUserImage();
    const bool confirmed = device.Chip().sequence->WriteOpened(session, device);
    if (session.Cancelled()) return EndCancelled("Write done.");
    session.Log("Write done.");
    const bool verifiable = confirmed || device.Chip().sequence->VerifyAfterFailedWrite();
    if (verifiable && device.settingValues.Flag("VerifyAfterWrite", true)) return Verify();
    return {confirmed ? ActionOutcome::DONE : ActionOutcome::NOT_CONFIRMED, {}, {}, "Write done."};
}

ActionOutcome ChipProgrammer::ReadChip(bool intoData) {
    if (!session.Open()) return {ActionOutcome::OPEN_REFUSED, {}, {}, "Cannot open programmer."};
    std::vector<unsigned char>& target = intoData ? device.data : device.verifyData;
    const bool read = device.Chip().sequence->ReadOpened(session, device, target);
    if (session.Cancelled()) return EndCancelled("Read done.");
    session.Log("Read done.");
    return {read ? ActionOutcome::DONE : ActionOutcome::READ_FAILED, {}, {}, "Read done."};
}

ActionOutcome ChipProgrammer::Read() {
    ActionOutcome outcome = ReadChip(true);
    // Only bytes that came from the chip are shown: a failed read keeps the
    // user's unsaved edits.
    if (outcome.Succeeded()) device.ShowImage();
    return outcome;
}

ActionOutcome ChipProgrammer::Verify() {
    ActionOutcome outcome = ReadChip(false);
    if (outcome.result == ActionOutcome::CANCELLED) return outcome;
    if (!outcome.Succeeded()) {
        session.Log("Verification failed.");
        outcome.ending = "Verification failed.";
        return outcome;
    }
    device.TakeUserImage();
    for (int m = 0; m < device.GetMemoryCount(); ++m) {
        const int width = device.GetWordWidth(m);
        for (int w = 0; w < device.GetWordCount(m); ++w) {
            const std::size_t slot = device.SlotOffset(m, w);
            const uint32_t expected = WordValue(&device.data[slot], width);
            const uint32_t read = WordValue(&device.verifyData[slot], width);
            if (expected == read) continue;
            outcome.differences.push_back({m, w, width, expected, read});
            if (outcome.differences.size() > loggedDifferences) continue;
            // The address is the word index.
            session.Log(wxString::Format("address 0x%02X: expected 0x", w) + Hex(expected, 2 * width) +
                        ", read 0x" + Hex(read, 2 * width));
        }
    }
    if (outcome.differences.size() > loggedDifferences)
        session.Log(
            wxString::Format("... and %zu more differences", outcome.differences.size() - loggedDifferences));
    if (!outcome.differences.empty()) outcome.result = ActionOutcome::DIFFERENT;
    outcome.ending = outcome.Succeeded() ? "Verification OK." : "Verification failed.";
    session.Log(outcome.ending);
    return outcome;
}

ActionOutcome ChipProgrammer::Erase() {
    if (!session.Open()) return {ActionOutcome::OPEN_REFUSED, {}, {}, "Cannot open programmer."};
    const bool erased = device.Chip().sequence->EraseOpened(session, device);
    if (session.Cancelled()) return EndCancelled("Erase done.");
    session.Log("Erase done.");
    return {erased ? ActionOutcome::DONE : ActionOutcome::NOT_CONFIRMED, {}, {}, "Erase done."};
}

ActionOutcome ChipProgrammer::EndCancelled(const wxString& closingMessage) {
    session.Log("Cancelled.");
    session.Log(closingMessage);
    return {ActionOutcome::CANCELLED, {}, {}, closingMessage};
}

ActionOutcome ChipProgrammer::ReadTemperature() {
    if (!session.Open()) return {ActionOutcome::OPEN_REFUSED, {}, {}, "Cannot open programmer."};
    ActionOutcome outcome;
    outcome.temperature = device.Chip().sequence->MeasureOpened(session, device);
    if (!outcome.temperature) outcome.result = ActionOutcome::NOT_PRESENT;
    outcome.ending = outcome.temperature
                         ? wxString::Format("Temperature: %.1f degrees C", *outcome.temperature)
                         : wxString("1Wire: ERROR, device not present.");
    return outcome;
}
