#include "Device93LC46B.h"

#include <algorithm>

#include <wx/propgrid/props.h>

#include "AnswerCode.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "VoltageProperty.h"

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
// The 93LC46B's supply range for reading and writing (the 93AA46B goes down
// to 1.8 V, the 93C46B only from 4.5 V).
constexpr int32_t lowestSupplyMillivolts = 2500;
constexpr int32_t highestSupplyMillivolts = 5500;

int32_t WriteCommand(int address) {
    return (ReverseBits(static_cast<uint8_t>(address)) * 2) | 5;
}

// The shift engine sends the least significant bit first, the chip wants D15 first.
void ShiftOutByte(ProgrammerLibrary* library, unsigned char byte) {
    library->QShiftBits(ReverseBits(byte), 0, 8);
}
}  // namespace

wxString Device93LC46B::GetName() {
    return "93LC46B";
}
wxString Device93LC46B::GetDescription() {
    return "1kbit Microwire Compatible Serial EEPROM (x16)";
}

wxString Device93LC46B::GetHint() {
    return "Device pinout (PDIP/SOIC/TSSOP/MSOP package):\n"
           "1 ... CS\n"
           "2 ... CLK\n"
           "3 ... DI\n"
           "4 ... DO\n"
           "5 ... VSS\n"
           "6 ... NC\n"
           "7 ... NC\n"
           "8 ... VCC\n"
           "\n"
           "Connection to BEXIL:\n"
           "CS     <-> P\n"
           "VCC    <-> VDD\n"
           "VSS    <-> GND\n"
           "DI     <-> D\n"
           "CLK    <-> C\n"
           "DO     <-> I\n";
}

int Device93LC46B::GetWordWidth(int) {
    return 2;
}
int Device93LC46B::GetWordCount(int) {
    return 64;
}

void Device93LC46B::CreateActions() {
    AddAction("Write", "&Write\tF5", [this] { OnWrite(); });
    AddAction("Read", "&Read\tF6", [this] { OnRead(); });
    AddAction("Verify", "&Verify\tF7", [this] { OnVerify(); });
}

void Device93LC46B::CreateSettings() {
    supplyVoltageRead = new VoltageProperty("Supply Voltage Read", "SupplyVoltageRead", 3.3, GetName(),
                                            lowestSupplyMillivolts, highestSupplyMillivolts);
    settings.push_back(supplyVoltageRead);
    supplyVoltageWrite = new VoltageProperty("Supply Voltage Write", "SupplyVoltageWrite", 3.3, GetName(),
                                             lowestSupplyMillivolts, highestSupplyMillivolts);
    settings.push_back(supplyVoltageWrite);
    verifyAfterWrite = new wxBoolProperty("Verify After Write", "VerifyAfterWrite", true);
    settings.push_back(verifyAfterWrite);
}

void Device93LC46B::SelectChip() {
    library->QSetPins(pinsIdle);
    library->QDelay(pinSettleMicroseconds);
    library->QSetPins(chipSelectOn);
    library->QDelay(pinSettleMicroseconds);
}

void Device93LC46B::OnWrite() {
    if (!OpenProgrammer()) return;
    ReadEditors();
    library->QSetGPIOAnswer(0);
    LogAnswer("SetGPIOAnswer");
    library->QPoweronVdd(supplyCurrentLimit, SettingMillivolts(supplyVoltageWrite));
    LogAnswer("PoweronVdd");
    library->QSetShiftSpeed(shiftSpeed);
    SelectChip();
    library->QShiftBits(eraseWriteEnable, 0, commandBits);
    library->QDelay(pinSettleMicroseconds);
    library->QSetPins(chipSelectOff);
    library->QDelay(pinSettleMicroseconds);
    for (int a = 0; a < wordCount; ++a) {
        const unsigned char* word = &data[SlotOffset(0, a)];
        library->QSetPins(chipSelectOn);
        library->QDelay(pinSettleMicroseconds);
        library->QShiftBits(WriteCommand(a), 0, commandBits);
        ShiftOutByte(library, word[1]);
        ShiftOutByte(library, word[0]);
        library->QDelay(pinSettleMicroseconds);
        // Chip select low starts the self-timed write; the ready signal is not polled.
        library->QSetPins(chipSelectOff);
        library->QDelay(wordWriteMicroseconds);
    }
    library->QSetGPIOAnswer(1);
    LogAnswer("SetGPIOAnswer");
    library->QCloseProg();
    LogAnswer("");
    Log("Write done.");
    if (!verifyAfterWrite || verifyAfterWrite->GetValue().GetBool()) OnVerify();
}

int Device93LC46B::ReadChip(bool intoData) {
    if (!OpenProgrammer()) return READ_OPEN_FAILED;
    library->QSetGPIOAnswer(0);
    LogAnswer("SetGPIOAnswer");
    // An unpowered chip leaves DO low: its words would read 0000.
    library->QPoweronVdd(supplyCurrentLimit, SettingMillivolts(supplyVoltageRead));
    const bool powered = LogAnswer("PoweronVdd") == Answer::POWERON_OK;
    library->QSetShiftSpeed(shiftSpeed);
    SelectChip();
    // The chip streams word after word from word 0 while it stays selected.
    library->QShiftBits(readFromWordZero, 0, commandBits);
    library->QShiftBytes_In(sampleOnFallingEdge, dataInputPin, chipBytes);
    library->QSetPins(chipSelectOff);

    std::vector<uint32_t> answers(chipBytes);
    const bool collected = CollectAnswers(chipBytes, answers.data());
    const bool trusted = collected && powered && std::all_of(answers.begin(), answers.end(), IsShiftInAnswer);
    if (trusted) {
        std::vector<unsigned char>& target = intoData ? data : verifyData;
        for (int i = 0; i < wordCount; ++i) {
            unsigned char* slot = &target[SlotOffset(0, i)];
            slot[1] = ReverseBits(static_cast<uint8_t>(answers[2 * i]));
            slot[0] = ReverseBits(static_cast<uint8_t>(answers[2 * i + 1]));
        }
    } else {
        Log("Data read failed");
    }
    library->QSetGPIOAnswer(1);
    LogAnswer("SetGPIOAnswer");
    library->QCloseProg();
    LogAnswer("");
    Log("Read done.");
    return trusted ? READ_OK : READ_DATA_FAILED;
}

void Device93LC46B::OnRead() {
    // A read that brought no words keeps the editors, and so the user's unsaved edits.
    if (ReadChip(true) != READ_OK) return;
    RefreshBitAliases();
    WriteEditors();
}

void Device93LC46B::OnVerify() {
    if (ReadChip(false) != READ_OK) {
        Log("Verification failed.");
        return;
    }
    ReadEditors();
    bool differs = false;
    for (int i = 0; i < wordCount; ++i) {
        const unsigned char* expected = &data[SlotOffset(0, i)];
        const unsigned char* read = &verifyData[SlotOffset(0, i)];
        if (expected[0] == read[0] && expected[1] == read[1]) continue;
        // The address is the word index.
        Log(wxString::Format("address 0x%02X: expected 0x%02X%02X, read 0x%02X%02X", i, expected[1],
                             expected[0], read[1], read[0]));
        differs = true;
    }
    Log(differs ? "Verification failed." : "Verification OK.");
}
