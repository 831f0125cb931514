#include "MicrowireEepromSequence.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "AnswerCode.h"
#include "BusCommandCodes.h"
#include "DeviceModel.h"
#include "MicrowireEepromFamily.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "ProgrammerSession.h"
#include "Text.h"

namespace {
constexpr int32_t shiftSpeed = 12;   // 1 MHz, below the chips' 2 MHz
constexpr int32_t pinsIdle = 0x20A;  // D, C and P low
constexpr int32_t chipSelectOn = 0x300;
constexpr int32_t chipSelectOff = 0x200;
// A pull-up on DO: a missing chip reads ones, never a believable 0000.
constexpr int32_t dataOutPullUp = 0x20;
constexpr uint32_t dataOutLevel = 1u << 2;  // pin I in the pin levels of QGetPins
constexpr int32_t pinSettleMicroseconds = 1;
// DO shows BUSY (0) until the self-timed write ends.
constexpr int32_t pollPauseMicroseconds = 500;
// Commands are a start bit, a 2-bit opcode and the address bits, first wire
// bit in bit 0 of the value shifted.
constexpr int32_t WireFirst(uint32_t bits, int count) {
    int32_t reversed = 0;
    for (int bit = 0; bit < count; ++bit)
        if ((bits >> bit) & 1u) reversed |= 1 << (count - 1 - bit);
    return reversed;
}
constexpr int32_t opcodeBits = 1 + MicrowireCode::OPCODE_BITS;
constexpr uint32_t Head(unsigned opcode) {
    return MicrowireCode::START_BIT << MicrowireCode::OPCODE_BITS | opcode;
}
// EWEN in the top two address bits, don't-care zeros after them.
constexpr int32_t eraseWriteEnable =
    WireFirst(Head(MicrowireCode::EXTENDED) << MicrowireCode::EXTENDED_BITS | MicrowireCode::EWEN,
              opcodeBits + MicrowireCode::EXTENDED_BITS);
// Before the address.
constexpr int32_t writeHead = WireFirst(Head(MicrowireCode::WRITE), opcodeBits);
// READ from word 0 without its last address bit: the chip puts its dummy 0
// on DO with that bit's clock, which is shifted on its own to be seen.
constexpr int32_t readFromWordZeroHead = WireFirst(Head(MicrowireCode::READ), opcodeBits);
constexpr int32_t dataInputPin = 2;  // DO on pin I
constexpr int32_t sampleOnFallingEdge = 1;
const char* const readSupplySetting = "SupplyVoltageRead";
const char* const writeSupplySetting = "SupplyVoltageWrite";

// What one action needs to know of the chip, as its row and settings say.
struct Layout {
    int width;  // bytes per word: 2 in the x16 organisation, 1 in the x8
    int count;  // words (or bytes)
    int addressBits;
    int32_t writeCycleMaximumMicroseconds;
    const char* unit;   // "word" or "byte"
    const char* units;  // "words" or "bytes"

    int ChipBytes() const { return width * count; }
    int CommandBits() const { return opcodeBits + addressBits; }
    // "0x3F" on a chip of up to 256 words or bytes, "0x03FF" on a larger one.
    std::string AddressText(int address) const {
        return StringFormat("0x%0*X", count > 256 ? 4 : 2, address);
    }
};

Layout LayoutOf(const DeviceModel& device) {
    const ChipDescription& chip = device.Chip();
    const MemoryShape memory = MicrowireEepromFamily::Memory(chip, device.settingValues);
    const bool words = memory.wordWidth == 2;
    return {memory.wordWidth,
            memory.wordCount,
            MicrowireEepromFamily::AddressBits(chip, device.settingValues),
            chip.microwire.writeCycleMaximumMicroseconds,
            words ? "word" : "byte",
            words ? "words" : "bytes"};
}

int32_t WriteCommand(const Layout& layout, int address) {
    // The address goes on the wire most significant bit first.
    return writeHead | (WireFirst(static_cast<uint32_t>(address), layout.addressBits) << opcodeBits);
}

// The shift engine sends the least significant bit first, the chip wants D15 first.
void ShiftOutByte(ProgrammerLibrary& library, unsigned char byte) {
    library.QShiftBits(ReverseBits(byte), 0, 8);
}

// Pins idle, then chip select on: the start of every command.
void SelectChip(ProgrammerLibrary& library) {
    library.QSetPins(pinsIdle);
    library.QDelay(pinSettleMicroseconds);
    library.QSetPins(chipSelectOn);
    library.QDelay(pinSettleMicroseconds);
}

void PullUpDataOut(ProgrammerSession& session) {
    session.Library().QSetPullUpDowns(dataOutPullUp);
    session.LogAnswer("SetPullUpDowns");
}

// The whole chip in one burst from word 0, as the slots of `target` hold
// words (low byte first) or bytes; false, with the problem noted, unless the
// chip sent its dummy 0 and every answer is a shifted byte. A stop asked for
// before the burst skips it.
bool ReadWords(ProgrammerSession& session, DeviceModel& device, const Layout& layout,
               std::vector<unsigned char>& target) {
    ProgrammerLibrary& library = session.Library();
    const int chipBytes = layout.ChipBytes();
    library.QSetShiftSpeed(shiftSpeed);
    SelectChip(library);
    const bool stopped = session.StopNow();
    if (!stopped) {
        library.QShiftBits(readFromWordZeroHead, 0, layout.CommandBits() - 1);
        library.QShiftBits_OutIn(0, sampleOnFallingEdge, dataInputPin, 1);
        library.QShiftBytes_In(sampleOnFallingEdge, dataInputPin, chipBytes);
    }
    library.QSetPins(chipSelectOff);
    if (stopped) return false;

    std::vector<uint32_t> answers(static_cast<std::size_t>(chipBytes) + 1);
    if (!session.CollectAnswers(chipBytes + 1, answers.data())) {
        session.NoteProblem("the box stopped answering");
        return false;
    }
    const uint32_t dummy = answers[0];
    if ((dummy & ~uint32_t{0xFFFF}) != Answer::SHIFT_BITS_OUTIN_CODE) {
        session.NoteProblem("the answers were not the chip's data");
        return false;
    }
    if ((dummy & 1u) != 0) {
        session.NoteProblem(std::string("no ") + device.Chip().name +
                            " answered: DO showed no dummy 0 before the data");
        return false;
    }
    if (!std::all_of(answers.begin() + 1, answers.end(), IsShiftInAnswer)) {
        session.NoteProblem("the answers were not the chip's data");
        return false;
    }
    // Each word comes most significant byte first.
    for (int i = 0; i < layout.count; ++i) {
        unsigned char* slot = &target[device.SlotOffset(0, i)];
        const std::size_t first = 1 + static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(i);
        for (int k = 0; k < layout.width; ++k)
            slot[layout.width - 1 - k] = ReverseBits(static_cast<uint8_t>(answers[first + k]));
    }
    return true;
}

// DO while the chip is selected: BUSY (false) or READY (true); none when the
// box did not answer.
std::optional<bool> ReadyLevel(ProgrammerSession& session) {
    session.Library().QGetPins();
    uint32_t answer = 0;
    if (!session.CollectAnswers(1, &answer) || (answer & ~uint32_t{0xFF}) != Answer::GETPINS_CODE)
        return std::nullopt;
    return (answer & dataOutLevel) != 0;
}

// After the chip select fell to start a word's self-timed write: selected
// again, the chip must show BUSY at once and READY within its maximum.
bool WriteCycleEnded(ProgrammerSession& session, const std::string& chip, const Layout& layout, int address) {
    ProgrammerLibrary& library = session.Library();
    library.QSetPins(chipSelectOn);
    library.QDelay(pinSettleMicroseconds);
    std::optional<bool> ready = ReadyLevel(session);
    bool good = false;
    if (!ready) {
        session.NoteProblem("the box stopped answering");
    } else if (*ready) {
        session.NoteProblem("the " + chip + " did not start writing " + layout.unit + " " +
                            layout.AddressText(address) + " (no BUSY on DO)");
    } else {
        session.TouchWork();
        for (int32_t waited = 0; ready && !*ready && waited < layout.writeCycleMaximumMicroseconds;
             waited += pollPauseMicroseconds) {
            library.QDelay(pollPauseMicroseconds);
            ready = ReadyLevel(session);
        }
        good = ready && *ready;
        if (!ready)
            session.NoteProblem("the box stopped answering");
        else if (!good)
            session.NoteProblem("the " + chip + " did not finish writing " + layout.unit + " " +
                                layout.AddressText(address) +
                                StringFormat(" within %d ms", layout.writeCycleMaximumMicroseconds / 1000));
    }
    library.QSetPins(chipSelectOff);
    library.QDelay(pinSettleMicroseconds);
    return good;
}

// Whether every byte of the image is covered or none of a word is: a word
// half covered takes its other byte from the chip.
bool NeedsChipBytes(const DeviceModel& device, const Layout& layout) {
    if (layout.width == 1) return false;
    for (int w = 0; w < layout.count; ++w) {
        const std::size_t slot = device.SlotOffset(0, w);
        if (device.Covers(slot, 2) && !(device.Covers(slot, 1) && device.Covers(slot + 1, 1))) return true;
    }
    return false;
}
}  // namespace

bool MicrowireEepromSequence::WriteOpened(ProgrammerSession& session, DeviceModel& device) const {
    ProgrammerLibrary& library = session.Library();
    const Layout layout = LayoutOf(device);
    const auto width = static_cast<std::size_t>(layout.width);
    library.QSetGPIOAnswer(0);
    bool good = session.ExpectAnswer("SetGPIOAnswer", Answer::OK);
    good = session.PowerOn(device.settingValues.Millivolts(writeSupplySetting)) && good;
    PullUpDataOut(session);

    std::vector<unsigned char> image = device.data;
    if (good && NeedsChipBytes(device, layout)) {
        std::vector<unsigned char> chip(image.size());
        good = ReadWords(session, device, layout, chip);
        if (good)
            for (std::size_t i = 0; i < image.size(); ++i)
                if (!device.covered[i]) image[i] = chip[i];
    }
    std::vector<int> words;
    for (int a = 0; a < layout.count; ++a)
        if (device.Covers(device.SlotOffset(0, a), layout.width)) words.push_back(a);

    session.CountWork(0, words.size(), layout.units, "programmed");
    if (good) {
        library.QSetShiftSpeed(shiftSpeed);
        SelectChip(library);
        library.QShiftBits(eraseWriteEnable, 0, layout.CommandBits());
        library.QDelay(pinSettleMicroseconds);
        library.QSetPins(chipSelectOff);
        library.QDelay(pinSettleMicroseconds);
    }
    session.Progress().Begin("Writing", width * words.size());
    for (std::size_t i = 0; good && i < words.size(); ++i) {
        if (session.StopNow()) break;
        const int a = words[i];
        const unsigned char* word = &image[device.SlotOffset(0, a)];
        library.QSetPins(chipSelectOn);
        library.QDelay(pinSettleMicroseconds);
        library.QShiftBits(WriteCommand(layout, a), 0, layout.CommandBits());
        for (std::size_t k = width; k-- > 0;) ShiftOutByte(library, word[k]);
        library.QDelay(pinSettleMicroseconds);
        // Chip select low starts the self-timed write.
        library.QSetPins(chipSelectOff);
        library.QDelay(pinSettleMicroseconds);
        good = WriteCycleEnded(session, device.Chip().name, layout, a);
        if (!good) break;
        session.CountWork(i + 1, words.size(), layout.units, "programmed", true);
        session.Progress().Advance(width * (i + 1));
    }
    session.Progress().End();
    return session.RestoreAnswersAndClose() && good;
}

bool MicrowireEepromSequence::ReadOpened(ProgrammerSession& session, DeviceModel& device,
                                         std::vector<unsigned char>& target) const {
    ProgrammerLibrary& library = session.Library();
    const Layout layout = LayoutOf(device);
    const auto chipBytes = static_cast<std::size_t>(layout.ChipBytes());
    library.QSetGPIOAnswer(0);
    session.LogAnswer("SetGPIOAnswer");
    // An unpowered chip leaves DO to the pull-up: its words would read FFFF.
    const bool powered = session.PowerOn(device.settingValues.Millivolts(readSupplySetting));
    PullUpDataOut(session);
    session.Progress().Begin("Reading", chipBytes);
    // Read into a copy: a failure leaves the target alone.
    std::vector<unsigned char> words(target.size());
    const bool read = ReadWords(session, device, layout, words);
    const bool trusted = read && powered;
    if (trusted) {
        target = words;
        session.Progress().Advance(chipBytes);
    } else if (!session.Cancelled()) {
        session.Log("Data read failed");
    }
    session.Progress().End();
    return session.RestoreAnswersAndClose() && trusted;
}
