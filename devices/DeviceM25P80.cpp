#include "DeviceM25P80.h"

#include <algorithm>
#include <vector>

#include "AnswerCode.h"

#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"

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

wxString DeviceM25P80::GetName() {
    return "M25P80";
}
wxString DeviceM25P80::GetDescription() {
    return "SPI serial FLASH 8 Mbit";
}

wxString DeviceM25P80::GetHint() {
    return "Device pinout (SO8/VFQFPN package):\n"
           "1 ... S#\n"
           "2 ... DQ1\n"
           "3 ... W#\n"
           "4 ... VSS\n"
           "5 ... DQ0\n"
           "6 ... C\n"
           "7 ... HOLD#\n"
           "8 ... VCC\n"
           "\n"
           "Connection to BEXIL:\n"
           "S#     <-> P\n"
           "VCC    <-> VDD\n"
           "VSS    <-> GND\n"
           "DQ0    <-> D\n"
           "C      <-> C\n"
           "DQ1    <-> I\n"
           "W#     <-> VDD\n"
           "HOLD#  <-> VDD\n";
}

int DeviceM25P80::GetWordCount(int) {
    return chipSize;
}

void DeviceM25P80::CreateActions() {
    AddAction("Read", "&Read\tF6", [this] { OnRead(); });
}

void DeviceM25P80::CreateBitAliases() {
    AddBitAlias(0, 0, 0, 8, "first byte");
    AddBitAlias(0, 1, 0, 8, "second byte");
    AddBitAlias(0, 2, 7, 1, "bit 7 of third byte");
    AddBitAlias(0, GetWordCount(0) - 1, 0, 8, "last byte");
}

void DeviceM25P80::OnRead() {
    if (!OpenProgrammer()) return;
    library->QSetGPIOAnswer(0);
    LogAnswer("SetGPIOAnswer");
    library->QSetActiveLED(ledActive);
    LogAnswer("SetActiveLED");
    library->QPoweronVdd(supplyCurrentLimit, defaultSupplyMillivolts);
    const bool powered = LogAnswer("PoweronVdd") == Answer::POWERON_OK;
    library->QSetShiftSpeed(shiftSpeed);
    library->QSetPins(pinsIdle);
    library->QDelay(powerUpMicroseconds);
    library->QSetPins(chipSelectOn);
    library->QDelay(pinSettleMicroseconds);
    // READ from address 0; the shift engine sends the least significant bit first.
    library->QShiftByte(ReverseBits(readDataBytes), 0);
    for (int i = 0; i < 3; ++i) library->QShiftByte(0, 0);
    Log(wxString::Format("Reading %d bytes ...", chipSize));

    // The whole chip is kept until the last block came, so a failure leaves the
    // image alone. Only bytes shifted in from a powered chip are its contents.
    std::vector<uint32_t> answers(chipSize);
    std::vector<uint32_t> block(blockSize);
    bool collected = true;
    bool shiftedIn = true;
    for (int start = 0; start < chipSize; start += blockSize) {
        const int requested = std::min(blockSize, chipSize - start);
        for (int sent = 0; sent < requested; sent += largestShiftIn)
            library->QShiftBytes_In(0, dataInputPin, std::min(largestShiftIn, requested - sent));
        collected = CollectAnswers(requested, block.data());
        if (!collected) break;
        shiftedIn = shiftedIn && std::all_of(block.begin(), block.begin() + requested, IsShiftInAnswer);
        std::copy_n(block.begin(), requested, answers.begin() + start);
    }
    library->QSetPins(chipSelectOff);
    library->QSetActiveLED(ledOff);
    LogAnswer("SetActiveLED");
    if (collected && shiftedIn && powered) {
        for (int i = 0; i < chipSize; ++i)
            data[SlotOffset(0, i)] = ReverseBits(static_cast<uint8_t>(answers[i]));
        RefreshBitAliases();
        WriteEditors();
    } else {
        Log("Data read failed");
    }
    library->QSetGPIOAnswer(1);
    LogAnswer("SetGPIOAnswer");
    std::vector<uint32_t>().swap(answers);
    std::vector<uint32_t>().swap(block);
    library->QCloseProg();
    LogAnswer("");
    Log("Read done.");
}
