#include "Device24LC02.h"

#include <algorithm>

#include <wx/propgrid/props.h>

#include "AnswerCode.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "VoltageProperty.h"

namespace {
constexpr int chipSize = 256;
constexpr int pageSize = 8;
constexpr int32_t controlByteWrite = 0xA0;
constexpr int32_t controlByteRead = 0xA1;
constexpr int32_t i2cSpeed = 0;
constexpr int32_t pageWriteDelayMicroseconds = 5000;
// The 24LC02's supply range (the 24AA02 of the same family goes down to 1.7 V).
constexpr int32_t lowestSupplyMillivolts = 2500;
constexpr int32_t highestSupplyMillivolts = 5500;
}  // namespace

wxString Device24LC02::GetName() {
    return "24LC02";
}
wxString Device24LC02::GetDescription() {
    return "I2C serial EEPROM 2048 bits (x8)";
}

wxString Device24LC02::GetHint() {
    return "Device pinout (PDIP/SOIC/TSSOP/MSOP package):\n"
           "1 ... A0\n"
           "2 ... A1\n"
           "3 ... A2\n"
           "4 ... VSS\n"
           "5 ... SDA\n"
           "6 ... SCL\n"
           "7 ... WP\n"
           "8 ... VCC\n"
           "\n"
           "Connection to BEXIL:\n"
           "SDA    <-> D\n"
           "SCL    <-> C\n"
           "VSS    <-> VSS\n"
           "VDD    <-> VDD\n";
}

int Device24LC02::GetWordCount(int) {
    return chipSize;
}

void Device24LC02::CreateActions() {
    AddAction("Write", "&Write\tF5", [this] { OnWrite(); });
    AddAction("Read", "&Read\tF6", [this] { OnRead(); });
    AddAction("Verify", "&Verify\tF7", [this] { OnVerify(); });
}

void Device24LC02::CreateSettings() {
    supplyVoltage = new VoltageProperty("Supply Voltage", "SupplyVoltage", 3.3, GetName(),
                                        lowestSupplyMillivolts, highestSupplyMillivolts);
    settings.push_back(supplyVoltage);
    verifyAfterWrite = new wxBoolProperty("Verify After Write", "VerifyAfterWrite", true);
    settings.push_back(verifyAfterWrite);
}

void Device24LC02::OnWrite() {
    if (!OpenProgrammer()) return;
    ReadEditors();
    library->QPoweronVdd(supplyCurrentLimit, SettingMillivolts(supplyVoltage));
    LogAnswer("PoweronVdd");
    library->QI2CSetSpeed(i2cSpeed);
    LogAnswer("I2CSetSpeed");
    library->QSetGPIOAnswer(0);
    LogAnswer("SetGPIOAnswer");
    for (int page = 0; page < chipSize / pageSize; ++page) {
        library->QI2CStart(1);
        library->QI2CWriteByte(controlByteWrite);
        library->QI2CWriteByte(page * pageSize);
        for (int k = 0; k < pageSize; ++k) library->QI2CWriteByte(data[SlotOffset(0, page * pageSize + k)]);
        library->QI2CStop();
        library->QDelay(pageWriteDelayMicroseconds);
    }
    library->QSetGPIOAnswer(1);
    LogAnswer("SetGPIOAnswer");
    library->QCloseProg();
    LogAnswer("");
    Log("Write done.");
    if (!verifyAfterWrite || verifyAfterWrite->GetValue().GetBool()) OnVerify();
}

int Device24LC02::ReadChip(bool intoData) {
    if (!OpenProgrammer()) return READ_OPEN_FAILED;
    // The bytes are trusted only when the chip was powered, acknowledged its
    // address and every data answer is a byte read on the bus.
    library->QPoweronVdd(supplyCurrentLimit, SettingMillivolts(supplyVoltage));
    const bool powered = LogAnswer("PoweronVdd") == Answer::POWERON_OK;
    library->QI2CSetSpeed(i2cSpeed);
    LogAnswer("I2CSetSpeed");
    library->QI2CStart(1);
    LogAnswer("I2CStart");
    library->QI2CWriteByte(controlByteWrite);
    const bool writeAddressed = LogAnswer("I2C control byte") == Answer::I2C_ACK;
    library->QI2CWriteByte(0);
    const bool wordAddressed = LogAnswer("I2C word address") == Answer::I2C_ACK;
    library->QI2CStart(1);
    LogAnswer("I2CStart");
    library->QI2CWriteByte(controlByteRead);
    const bool readAddressed = LogAnswer("I2C control byte") == Answer::I2C_ACK;
    for (int i = 0; i < chipSize - 1; ++i) library->QI2CReadByte(1);
    library->QI2CReadByte(0);
    library->QI2CStop();

    std::vector<uint32_t> answers(chipSize);
    const bool collected = CollectAnswers(chipSize, answers.data());
    const bool trusted = collected && powered && writeAddressed && wordAddressed && readAddressed &&
                         std::all_of(answers.begin(), answers.end(), IsI2CDataAnswer);
    if (trusted) {
        std::vector<unsigned char>& target = intoData ? data : verifyData;
        for (int i = 0; i < chipSize; ++i) target[SlotOffset(0, i)] = static_cast<unsigned char>(answers[i]);
    } else {
        Log("Data read failed");
    }
    LogAnswer("I2CStop");
    library->QCloseProg();
    LogAnswer("");
    Log("Read done.");
    return trusted ? READ_OK : READ_DATA_FAILED;
}

void Device24LC02::OnRead() {
    // The editors are only refreshed from bytes that came from the chip, so
    // that a failed read keeps the user's unsaved edits.
    if (ReadChip(true) != READ_OK) return;
    RefreshBitAliases();
    WriteEditors();
}

void Device24LC02::OnVerify() {
    if (ReadChip(false) != READ_OK) {
        Log("Verification failed.");
        return;
    }
    ReadEditors();
    bool differs = false;
    for (int i = 0; i < chipSize; ++i) {
        const unsigned char expected = data[SlotOffset(0, i)];
        const unsigned char read = verifyData[SlotOffset(0, i)];
        if (expected == read) continue;
        Log(wxString::Format("address 0x%02X: expected 0x%02X, read 0x%02X", i, expected, read));
        differs = true;
    }
    Log(differs ? "Verification failed." : "Verification OK.");
}
