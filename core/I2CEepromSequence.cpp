#include "I2CEepromSequence.h"

#include <algorithm>
#include <cstdint>

#include "AnswerCode.h"
#include "DeviceModel.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "ProgrammerSession.h"

namespace {
constexpr int chipSize = 256;
constexpr int pageSize = 8;
constexpr int32_t controlByteWrite = 0xA0;
constexpr int32_t controlByteRead = 0xA1;
constexpr int32_t i2cSpeed = 0;
constexpr int32_t pageWriteDelayMicroseconds = 5000;
const char* const supplySetting = "SupplyVoltage";
}  // namespace

bool I2CEepromSequence::WriteOpened(ProgrammerSession& session, DeviceModel& device) const {
    ProgrammerLibrary& library = session.Library();
    library.QPoweronVdd(supplyCurrentLimit, device.settingValues.Millivolts(supplySetting));
    bool confirmed = session.ExpectAnswer("PoweronVdd", Answer::POWERON_OK);
    library.QI2CSetSpeed(i2cSpeed);
    confirmed = session.ExpectAnswer("I2CSetSpeed", Answer::OK) && confirmed;
    library.QSetGPIOAnswer(0);
    confirmed = session.ExpectAnswer("SetGPIOAnswer", Answer::OK) && confirmed;
    session.Progress().Begin("Writing", chipSize);
    for (int page = 0; page < chipSize / pageSize; ++page) {
        if (session.StopNow()) break;
        library.QI2CStart(1);
        library.QI2CWriteByte(controlByteWrite);
        library.QI2CWriteByte(page * pageSize);
        for (int k = 0; k < pageSize; ++k)
            library.QI2CWriteByte(device.data[device.SlotOffset(0, page * pageSize + k)]);
        library.QI2CStop();
        library.QDelay(pageWriteDelayMicroseconds);
        session.Progress().Advance(static_cast<std::size_t>(page + 1) * pageSize);
    }
    session.Progress().End();
    library.QSetGPIOAnswer(1);
    confirmed = session.ExpectAnswer("SetGPIOAnswer", Answer::OK) && confirmed;
    library.QCloseProg();
    return session.ExpectAnswer("", Answer::CLOSE_OK) && confirmed;
}

bool I2CEepromSequence::ReadOpened(ProgrammerSession& session, DeviceModel& device,
                                   std::vector<unsigned char>& target) const {
    ProgrammerLibrary& library = session.Library();
    // The bytes are trusted only when the chip was powered, acknowledged its
    // address and every data answer is a byte read on the bus.
    library.QPoweronVdd(supplyCurrentLimit, device.settingValues.Millivolts(supplySetting));
    const bool powered = session.ExpectAnswer("PoweronVdd", Answer::POWERON_OK);
    library.QI2CSetSpeed(i2cSpeed);
    session.LogAnswer("I2CSetSpeed");
    library.QI2CStart(1);
    session.LogAnswer("I2CStart");
    library.QI2CWriteByte(controlByteWrite);
    const bool writeAddressed = session.ExpectAnswer("I2C control byte", Answer::I2C_ACK);
    library.QI2CWriteByte(0);
    const bool wordAddressed = session.ExpectAnswer("I2C word address", Answer::I2C_ACK);
    library.QI2CStart(1);
    session.LogAnswer("I2CStart");
    library.QI2CWriteByte(controlByteRead);
    const bool readAddressed = session.ExpectAnswer("I2C control byte", Answer::I2C_ACK);
    session.Progress().Begin("Reading", chipSize);
    // The whole chip is one burst: a stop asked for before it skips it. The
    // chip addressed for reading holds the bus until a byte ends with a
    // NACK, so even a stop reads one byte before the stop condition.
    const bool stopped = session.StopNow();
    const int readBytes = stopped ? 1 : chipSize;
    for (int i = 0; i < readBytes - 1; ++i) library.QI2CReadByte(1);
    library.QI2CReadByte(0);
    library.QI2CStop();

    std::vector<uint32_t> answers(chipSize);
    const bool collected = session.CollectAnswers(readBytes, answers.data()) && !stopped;
    if (!stopped && !collected) session.NoteProblem("the box stopped answering");
    const bool isData = collected && std::all_of(answers.begin(), answers.end(), IsI2CDataAnswer);
    if (collected && !isData) session.NoteProblem("the answers were not the chip's data");
    const bool trusted = isData && powered && writeAddressed && wordAddressed && readAddressed;
    if (trusted) {
        for (int i = 0; i < chipSize; ++i)
            target[device.SlotOffset(0, i)] = static_cast<unsigned char>(answers[i]);
        session.Progress().Advance(chipSize);
    } else if (!stopped) {
        session.Log("Data read failed");
    }
    session.Progress().End();
    session.LogAnswer("I2CStop");
    library.QCloseProg();
    session.LogAnswer("");
    return trusted;
}
