#include "MicrowireEepromSequence.h"

#include <algorithm>
#include <cstdint>

#include "AnswerCode.h"
#include "DeviceModel.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "ProgrammerSession.h"

namespace {
constexpr int wordCount = 64;
constexpr int chipBytes = 2 * wordCount;
constexpr int32_t shiftSpeed = 12;   // 1 MHz, below the chip's 2 MHz
constexpr int32_t pinsIdle = 0x20A;  // D, C and P low
constexpr int32_t chipSelectOn = 0x300;
constexpr int32_t chipSelectOff = 0x200;
constexpr int32_t pinSettleMicroseconds = 1;
constexpr int32_t wordWriteMicroseconds = 8000;  // covers the self-timed write
// 9-bit commands, first wire bit in bit 0: start bit, opcode, address.
constexpr int32_t commandBits = 9;
constexpr int32_t eraseWriteEnable = 0x19;
constexpr int32_t readFromWordZero = 3;
constexpr int32_t dataInputPin = 2;  // DO on pin I
constexpr int32_t sampleOnFallingEdge = 1;
const char* const readSupplySetting = "SupplyVoltageRead";
const char* const writeSupplySetting = "SupplyVoltageWrite";

int32_t WriteCommand(int address) {
    return (ReverseBits(static_cast<uint8_t>(address)) * 2) | 5;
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
}  // namespace

bool MicrowireEepromSequence::WriteOpened(ProgrammerSession& session, DeviceModel& device) const {
    ProgrammerLibrary& library = session.Library();
    library.QSetGPIOAnswer(0);
    bool confirmed = session.ExpectAnswer("SetGPIOAnswer", Answer::OK);
    library.QPoweronVdd(supplyCurrentLimit, device.settingValues.Millivolts(writeSupplySetting));
    confirmed = session.ExpectAnswer("PoweronVdd", Answer::POWERON_OK) && confirmed;
    library.QSetShiftSpeed(shiftSpeed);
    SelectChip(library);
    library.QShiftBits(eraseWriteEnable, 0, commandBits);
    library.QDelay(pinSettleMicroseconds);
    library.QSetPins(chipSelectOff);
    library.QDelay(pinSettleMicroseconds);
    session.Progress().Begin("Writing", chipBytes);
    for (int a = 0; a < wordCount; ++a) {
        if (session.StopNow()) break;
        const unsigned char* word = &device.data[device.SlotOffset(0, a)];
        library.QSetPins(chipSelectOn);
        library.QDelay(pinSettleMicroseconds);
        library.QShiftBits(WriteCommand(a), 0, commandBits);
        ShiftOutByte(library, word[1]);
        ShiftOutByte(library, word[0]);
        library.QDelay(pinSettleMicroseconds);
        // Chip select low starts the self-timed write; the ready signal is not polled.
        library.QSetPins(chipSelectOff);
        library.QDelay(wordWriteMicroseconds);
        session.Progress().Advance(static_cast<std::size_t>(a + 1) * 2);
    }
    session.Progress().End();
    library.QSetGPIOAnswer(1);
    confirmed = session.ExpectAnswer("SetGPIOAnswer", Answer::OK) && confirmed;
    library.QCloseProg();
    return session.ExpectAnswer("", Answer::CLOSE_OK) && confirmed;
}

bool MicrowireEepromSequence::ReadOpened(ProgrammerSession& session, DeviceModel& device,
                                         std::vector<unsigned char>& target) const {
    ProgrammerLibrary& library = session.Library();
    library.QSetGPIOAnswer(0);
    session.LogAnswer("SetGPIOAnswer");
    // An unpowered chip leaves DO low: its words would read 0000.
    library.QPoweronVdd(supplyCurrentLimit, device.settingValues.Millivolts(readSupplySetting));
    const bool powered = session.ExpectAnswer("PoweronVdd", Answer::POWERON_OK);
    library.QSetShiftSpeed(shiftSpeed);
    SelectChip(library);
    session.Progress().Begin("Reading", chipBytes);
    // The whole chip is one burst: a stop asked for before it skips it.
    const bool stopped = session.StopNow();
    if (!stopped) {
        // The chip streams word after word from word 0 while it stays selected.
        library.QShiftBits(readFromWordZero, 0, commandBits);
        library.QShiftBytes_In(sampleOnFallingEdge, dataInputPin, chipBytes);
    }
    library.QSetPins(chipSelectOff);

    std::vector<uint32_t> answers(chipBytes);
    const bool collected = !stopped && session.CollectAnswers(chipBytes, answers.data());
    if (!stopped && !collected) session.NoteProblem("the box stopped answering");
    const bool isData = collected && std::all_of(answers.begin(), answers.end(), IsShiftInAnswer);
    if (collected && !isData) session.NoteProblem("the answers were not the chip's data");
    const bool trusted = isData && powered;
    if (trusted) {
        for (int i = 0; i < wordCount; ++i) {
            unsigned char* slot = &target[device.SlotOffset(0, i)];
            const std::size_t high = 2 * static_cast<std::size_t>(i);
            slot[1] = ReverseBits(static_cast<uint8_t>(answers[high]));
            slot[0] = ReverseBits(static_cast<uint8_t>(answers[high + 1]));
        }
        session.Progress().Advance(chipBytes);
    } else if (!stopped) {
        session.Log("Data read failed");
    }
    session.Progress().End();
    session.RestoreAnswersAndClose();
    return trusted;
}
