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
// The chip answers its address again once its write cycle has ended, at most
// 5 ms after the stop condition.
constexpr int32_t writeCycleMaximumMicroseconds = 5000;
constexpr int32_t pollPauseMicroseconds = 500;
const char* const supplySetting = "SupplyVoltage";

// Bytes of one page write: a run of covered bytes inside one page.
struct PageRun {
    int address;
    int count;
};

std::vector<PageRun> CoveredRuns(const DeviceModel& device) {
    std::vector<PageRun> runs;
    for (int address = 0; address < chipSize; ++address) {
        if (!device.Covers(device.SlotOffset(0, address), 1)) continue;
        const bool continues =
            !runs.empty() && runs.back().address + runs.back().count == address && address % pageSize != 0;
        if (continues)
            ++runs.back().count;
        else
            runs.push_back({address, 1});
    }
    return runs;
}

enum class CycleEnd { ENDED, TIMED_OUT, NO_ANSWER };

// Waits for the end of the write cycle that the stop of a page write
// started: the chip acknowledges its address only when it has ended. Time
// is counted in the pauses the box waited, so a chip within its maximum is
// never given up on.
CycleEnd WaitForWriteCycle(ProgrammerSession& session) {
    ProgrammerLibrary& library = session.Library();
    uint32_t answers[2] = {};
    for (int32_t waited = 0;; waited += pollPauseMicroseconds) {
        library.QI2CStart(1);
        library.QI2CWriteByte(controlByteWrite);
        if (!session.CollectAnswers(2, answers)) return CycleEnd::NO_ANSWER;
        if (answers[1] == Answer::I2C_ACK) break;
        if (answers[1] != Answer::I2C_NACK) {
            session.NoteProblem(wxString("the box answered ") + AnswerCodeName(answers[1]) +
                                " while the chip finished its write cycle");
            return CycleEnd::NO_ANSWER;
        }
        if (waited >= writeCycleMaximumMicroseconds) return CycleEnd::TIMED_OUT;
        library.QDelay(pollPauseMicroseconds);
        if (!session.CollectAnswers(1, answers)) return CycleEnd::NO_ANSWER;
    }
    library.QI2CStop();
    return session.CollectAnswers(1, answers) ? CycleEnd::ENDED : CycleEnd::NO_ANSWER;
}

// One page write with every acknowledge looked at, then the chip's write cycle.
bool WriteRun(ProgrammerSession& session, DeviceModel& device, const PageRun& run) {
    ProgrammerLibrary& library = session.Library();
    library.QI2CStart(1);
    library.QI2CWriteByte(controlByteWrite);
    library.QI2CWriteByte(run.address);
    for (int k = 0; k < run.count; ++k)
        library.QI2CWriteByte(device.data[device.SlotOffset(0, run.address + k)]);
    library.QI2CStop();
    // The start, the control byte, the word address, the data bytes and the stop.
    std::vector<uint32_t> answers(static_cast<std::size_t>(run.count) + 4);
    const int page = run.address / pageSize * pageSize;
    if (!session.CollectAnswers(static_cast<int>(answers.size()), answers.data())) {
        session.NoteProblem("the box stopped answering");
        return false;
    }
    const wxString chip = device.Chip().name;
    for (std::size_t i = 1; i + 1 < answers.size(); ++i) {
        // Once addressed, the chip stores the bytes it took at the stop.
        if (i == 3) session.TouchWork();
        if (answers[i] == Answer::I2C_ACK) continue;
        const wxString answer = wxString(" (") + AnswerCodeName(answers[i]) + ")";
        if (i == 1)
            session.NoteProblem("the " + chip + wxString::Format(" did not acknowledge page 0x%02X", page) +
                                answer);
        else if (i == 2)
            session.NoteProblem(
                "the " + chip +
                wxString::Format(" did not acknowledge the word address 0x%02X", run.address) + answer);
        else
            session.NoteProblem("the " + chip +
                                wxString::Format(" did not acknowledge the byte for address 0x%02X",
                                                 run.address + static_cast<int>(i) - 3) +
                                answer);
        return false;
    }
    const CycleEnd end = WaitForWriteCycle(session);
    if (end == CycleEnd::ENDED) return true;
    if (end == CycleEnd::NO_ANSWER) {
        session.NoteProblem("the box stopped answering");
        return false;
    }
    session.NoteProblem("the " + chip +
                        wxString::Format(" did not finish writing page 0x%02X within %d ms", page,
                                         writeCycleMaximumMicroseconds / 1000));
    return false;
}
}  // namespace

bool I2CEepromSequence::WriteOpened(ProgrammerSession& session, DeviceModel& device) const {
    ProgrammerLibrary& library = session.Library();
    bool good = session.PowerOn(device.settingValues.Millivolts(supplySetting));
    library.QI2CSetSpeed(i2cSpeed);
    good = session.ExpectAnswer("I2CSetSpeed", Answer::OK) && good;
    // The answers stay on: every acknowledge of the chip is looked at.
    const std::vector<PageRun> runs = CoveredRuns(device);
    session.CountWork(0, runs.size(), "pages", "programmed");
    session.Progress().Begin("Writing", device.CoveredBytes());
    std::size_t written = 0;
    for (std::size_t i = 0; good && i < runs.size(); ++i) {
        if (session.StopNow()) break;
        good = WriteRun(session, device, runs[i]);
        if (!good) break;
        written += static_cast<std::size_t>(runs[i].count);
        session.CountWork(i + 1, runs.size(), "pages", "programmed", true);
        session.Progress().Advance(written);
    }
    session.Progress().End();
    return session.Close() && good;
}

bool I2CEepromSequence::ReadOpened(ProgrammerSession& session, DeviceModel& device,
                                   std::vector<unsigned char>& target) const {
    ProgrammerLibrary& library = session.Library();
    // The bytes are trusted only when the chip was powered, acknowledged its
    // address and every data answer is a byte read on the bus.
    const bool powered = session.PowerOn(device.settingValues.Millivolts(supplySetting));
    library.QI2CSetSpeed(i2cSpeed);
    session.LogAnswer("I2CSetSpeed");
    library.QI2CStart(1);
    session.LogAnswer("I2CStart");
    const wxString chip = device.Chip().name;
    auto acknowledged = [&](const wxString& step, const wxString& what) {
        const uint32_t answer = session.LogAnswer(step);
        if (answer == Answer::I2C_ACK) return true;
        session.NoteProblem("the " + chip + " did not acknowledge " + what + " (" + AnswerCodeName(answer) +
                            ")");
        return false;
    };
    library.QI2CWriteByte(controlByteWrite);
    const bool writeAddressed = acknowledged("I2C control byte", "its address");
    library.QI2CWriteByte(0);
    const bool wordAddressed = acknowledged("I2C word address", "the word address");
    library.QI2CStart(1);
    session.LogAnswer("I2CStart");
    library.QI2CWriteByte(controlByteRead);
    const bool readAddressed = acknowledged("I2C control byte", "its address for reading");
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
    return session.Close() && trusted;
}
