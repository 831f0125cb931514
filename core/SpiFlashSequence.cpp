#include "SpiFlashSequence.h"

#include <algorithm>
#include <cstdint>

#include "AnswerCode.h"
#include "DeviceModel.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "ProgrammerSession.h"

namespace {
constexpr int chipSize = 1048576;
// At most this many answers wait in the library at any time.
constexpr int blockSize = 16384;
constexpr int32_t largestShiftIn = 512;
constexpr int32_t ledActive = 5;
constexpr int32_t ledOff = 0;
constexpr int32_t shiftSpeed = 2;    // 20 MHz, the chip's fastest READ clock
constexpr int32_t pinsIdle = 0x30A;  // D and C low, S# high
constexpr int32_t chipSelectOn = 0x200;
constexpr int32_t chipSelectOff = 0x300;
constexpr int32_t powerUpMicroseconds = 100;
constexpr int32_t pinSettleMicroseconds = 1;
constexpr uint8_t readDataBytes = 0x03;
constexpr int32_t dataInputPin = 2;  // DQ1 on pin I
}  // namespace

bool SpiFlashSequence::ReadOpened(ProgrammerSession& session, DeviceModel& device,
                                  std::vector<unsigned char>& target) const {
    ProgrammerLibrary& library = session.Library();
    library.QSetGPIOAnswer(0);
    session.LogAnswer("SetGPIOAnswer");
    library.QSetActiveLED(ledActive);
    session.LogAnswer("SetActiveLED");
    library.QPoweronVdd(supplyCurrentLimit, defaultSupplyMillivolts);
    const bool powered = session.ExpectAnswer("PoweronVdd", Answer::POWERON_OK);
    library.QSetShiftSpeed(shiftSpeed);
    library.QSetPins(pinsIdle);
    library.QDelay(powerUpMicroseconds);
    library.QSetPins(chipSelectOn);
    library.QDelay(pinSettleMicroseconds);
    // READ from address 0; the shift engine sends the least significant bit first.
    library.QShiftByte(ReverseBits(readDataBytes), 0);
    for (int i = 0; i < 3; ++i) library.QShiftByte(0, 0);
    session.Log(wxString::Format("Reading %d bytes ...", chipSize));

    // The whole chip is kept until the last block came, so a failure leaves the
    // image alone. Only bytes shifted in from a powered chip are its contents.
    std::vector<uint32_t> answers(chipSize);
    std::vector<uint32_t> block(blockSize);
    bool collected = true;
    bool shiftedIn = true;
    session.Progress().Begin("Reading", chipSize);
    for (int start = 0; start < chipSize; start += blockSize) {
        const int requested = std::min(blockSize, chipSize - start);
        for (int sent = 0; sent < requested; sent += largestShiftIn)
            library.QShiftBytes_In(0, dataInputPin, std::min(largestShiftIn, requested - sent));
        collected = session.CollectAnswers(requested, block.data());
        if (!collected) break;
        shiftedIn = shiftedIn && std::all_of(block.begin(), block.begin() + requested, IsShiftInAnswer);
        std::copy_n(block.begin(), requested, answers.begin() + start);
        session.Progress().Advance(static_cast<std::size_t>(start) + static_cast<std::size_t>(requested));
    }
    session.Progress().End();
    if (!collected) session.NoteProblem("the box stopped answering");
    if (collected && !shiftedIn) session.NoteProblem("the answers were not the chip's data");
    library.QSetPins(chipSelectOff);
    library.QSetActiveLED(ledOff);
    session.LogAnswer("SetActiveLED");
    const bool trusted = collected && shiftedIn && powered;
    if (trusted) {
        for (int i = 0; i < chipSize; ++i)
            target[device.SlotOffset(0, i)] = ReverseBits(static_cast<uint8_t>(answers[i]));
    } else {
        session.Log("Data read failed");
    }
    library.QSetGPIOAnswer(1);
    session.LogAnswer("SetGPIOAnswer");
    std::vector<uint32_t>().swap(answers);
    std::vector<uint32_t>().swap(block);
    library.QCloseProg();
    session.LogAnswer("");
    return trusted;
}
