#include "I2CEepromSequence.h"

#include <algorithm>
#include <cstdint>

#include "AnswerCode.h"
#include "BusCommandCodes.h"
#include "DeviceModel.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "ProgrammerSession.h"
#include "Text.h"

namespace {
constexpr int32_t controlCodeWrite = I2CEepromCode::CONTROL_CODE;  // block or chip-select bits 000, write
constexpr int32_t readBit = I2CEepromCode::READ_BIT;
constexpr int32_t i2cSpeed = 0;
constexpr int32_t pollPauseMicroseconds = 500;
// At most this many answers wait in the library at any time.
constexpr int readBlockSize = 16384;
const char* const supplySetting = "SupplyVoltage";

int ChipSize(const DeviceModel& device) {
    return device.Chip().memories.front().wordCount;
}

// The control byte that addresses `address` for writing: with one address
// byte its block-select bits carry the address bits above that byte; with
// two, its bits A2-A0 select the chip, whose address pins are tied low.
int32_t ControlByte(const I2cGeometry& chip, int address) {
    if (chip.addressBytes != 1) return controlCodeWrite;
    const int blockMask = (1 << chip.blockSelectBits) - 1;
    return controlCodeWrite | (((address >> 8) & blockMask) << 1);
}

// The word address as the chip takes it, most significant byte first.
std::vector<int32_t> WordAddress(const I2cGeometry& chip, int address) {
    if (chip.addressBytes == 2) return {(address >> 8) & 0xFF, address & 0xFF};
    return {address & 0xFF};
}

// "0x1F" on a chip of up to 256 bytes, "0x001F" on a larger one.
std::string AddressText(int address, int chipSize) {
    return StringFormat("0x%0*X", chipSize > 256 ? 4 : 2, address);
}

// Bytes of one page write: a run of covered bytes inside one page.
struct PageRun {
    int address;
    int count;
};

std::vector<PageRun> CoveredRuns(const DeviceModel& device) {
    const int pageSize = device.Chip().i2c.pageSize;
    std::vector<PageRun> runs;
    for (int address = 0; address < ChipSize(device); ++address) {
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
CycleEnd WaitForWriteCycle(ProgrammerSession& session, int32_t maximumMicroseconds) {
    ProgrammerLibrary& library = session.Library();
    uint32_t answers[2] = {};
    for (int32_t waited = 0;; waited += pollPauseMicroseconds) {
        library.QI2CStart(1);
        library.QI2CWriteByte(controlCodeWrite);
        if (!session.CollectAnswers(2, answers)) return CycleEnd::NO_ANSWER;
        if (answers[1] == Answer::I2C_ACK) break;
        if (answers[1] != Answer::I2C_NACK) {
            session.NoteProblem(std::string("the box answered ") + AnswerCodeName(answers[1]) +
                                " while the chip finished its write cycle");
            return CycleEnd::NO_ANSWER;
        }
        if (waited >= maximumMicroseconds) return CycleEnd::TIMED_OUT;
        library.QDelay(pollPauseMicroseconds);
        if (!session.CollectAnswers(1, answers)) return CycleEnd::NO_ANSWER;
    }
    library.QI2CStop();
    return session.CollectAnswers(1, answers) ? CycleEnd::ENDED : CycleEnd::NO_ANSWER;
}

// One page write with every acknowledge looked at, then the chip's write cycle.
bool WriteRun(ProgrammerSession& session, DeviceModel& device, const PageRun& run) {
    ProgrammerLibrary& library = session.Library();
    const I2cGeometry& geometry = device.Chip().i2c;
    const std::vector<int32_t> wordAddress = WordAddress(geometry, run.address);
    library.QI2CStart(1);
    library.QI2CWriteByte(ControlByte(geometry, run.address));
    for (const int32_t byte : wordAddress) library.QI2CWriteByte(byte);
    for (int k = 0; k < run.count; ++k)
        library.QI2CWriteByte(device.data[device.SlotOffset(0, run.address + k)]);
    library.QI2CStop();
    // The start, the control byte, the word address, the data bytes and the stop.
    const std::size_t firstData = 2 + wordAddress.size();
    std::vector<uint32_t> answers(firstData + static_cast<std::size_t>(run.count) + 1);
    const int size = ChipSize(device);
    const int page = run.address / geometry.pageSize * geometry.pageSize;
    if (!session.CollectAnswers(static_cast<int>(answers.size()), answers.data())) {
        session.NoteProblem("the box stopped answering");
        return false;
    }
    const std::string chip = device.Chip().name;
    for (std::size_t i = 1; i + 1 < answers.size(); ++i) {
        // Once addressed, the chip stores the bytes it took at the stop.
        if (i == firstData) session.TouchWork();
        if (answers[i] == Answer::I2C_ACK) continue;
        const std::string answer = std::string(" (") + AnswerCodeName(answers[i]) + ")";
        if (i == 1)
            session.NoteProblem("the " + chip + " did not acknowledge page " + AddressText(page, size) +
                                answer);
        else if (i < firstData)
            session.NoteProblem("the " + chip + " did not acknowledge the word address " +
                                AddressText(run.address, size) + answer);
        else
            session.NoteProblem("the " + chip + " did not acknowledge the byte for address " +
                                AddressText(run.address + static_cast<int>(i - firstData), size) + answer);
        return false;
    }
    const CycleEnd end = WaitForWriteCycle(session, geometry.writeCycleMaximumMicroseconds);
    if (end == CycleEnd::ENDED) return true;
    if (end == CycleEnd::NO_ANSWER) {
        session.NoteProblem("the box stopped answering");
        return false;
    }
    session.NoteProblem("the " + chip + " did not finish writing page " + AddressText(page, size) +
                        StringFormat(" within %d ms", geometry.writeCycleMaximumMicroseconds / 1000));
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
    const I2cGeometry& geometry = device.Chip().i2c;
    const int size = ChipSize(device);
    // The bytes are trusted only when the chip was powered, acknowledged its
    // address and every data answer is a byte read on the bus.
    const bool powered = session.PowerOn(device.settingValues.Millivolts(supplySetting));
    library.QI2CSetSpeed(i2cSpeed);
    session.LogAnswer("I2CSetSpeed");
    library.QI2CStart(1);
    session.LogAnswer("I2CStart");
    const std::string chip = device.Chip().name;
    auto acknowledged = [&](const std::string& step, const std::string& what) {
        const uint32_t answer = session.LogAnswer(step);
        if (answer == Answer::I2C_ACK) return true;
        session.NoteProblem("the " + chip + " did not acknowledge " + what + " (" + AnswerCodeName(answer) +
                            ")");
        return false;
    };
    library.QI2CWriteByte(ControlByte(geometry, 0));
    bool addressed = acknowledged("I2C control byte", "its address");
    const std::vector<int32_t> wordAddress = WordAddress(geometry, 0);
    const char* const addressSteps[] = {"I2C word address high byte", "I2C word address low byte"};
    for (std::size_t i = 0; i < wordAddress.size(); ++i) {
        library.QI2CWriteByte(wordAddress[i]);
        const std::string step = wordAddress.size() == 1 ? "I2C word address" : addressSteps[i];
        addressed = acknowledged(step, "the word address") && addressed;
    }
    library.QI2CStart(1);
    session.LogAnswer("I2CStart");
    library.QI2CWriteByte(ControlByte(geometry, 0) | readBit);
    addressed = acknowledged("I2C control byte", "its address for reading") && addressed;

    // One sequential read from address 0 to the end of the memory, queued and
    // collected a block at a time. The chip addressed for reading holds the
    // bus until a byte ends with a NACK, so a read that ends early reads one
    // more byte, without acknowledge, before the stop condition.
    session.Progress().Begin("Reading", static_cast<std::size_t>(size));
    std::vector<uint32_t> answers(static_cast<std::size_t>(size));
    bool stopped = false;
    bool collected = true;
    bool isData = true;
    int done = 0;
    while (done < size) {
        if (session.StopNow()) {
            stopped = true;
            break;
        }
        const int count = std::min(readBlockSize, size - done);
        const bool last = done + count == size;
        for (int i = 0; i < count - 1; ++i) library.QI2CReadByte(1);
        library.QI2CReadByte(last ? 0 : 1);
        if (last) library.QI2CStop();
        if (!session.CollectAnswers(count, answers.data() + done)) {
            collected = false;
            if (!last) break;
        }
        isData = isData && collected &&
                 std::all_of(answers.begin() + done, answers.begin() + done + count, IsI2CDataAnswer);
        done += count;
        if (isData && powered && addressed) session.Progress().Advance(static_cast<std::size_t>(done));
    }
    if (done < size) {
        uint32_t ignored = 0;
        library.QI2CReadByte(0);
        library.QI2CStop();
        session.CollectAnswers(1, &ignored);
    }
    if (!stopped && !collected) session.NoteProblem("the box stopped answering");
    if (!stopped && collected && !isData) session.NoteProblem("the answers were not the chip's data");
    const bool trusted = !stopped && collected && isData && powered && addressed;
    if (trusted) {
        for (int i = 0; i < size; ++i)
            target[device.SlotOffset(0, i)] =
                static_cast<unsigned char>(answers[static_cast<std::size_t>(i)]);
    } else if (!stopped) {
        session.Log("Data read failed");
    }
    session.Progress().End();
    session.LogAnswer("I2CStop");
    return session.Close() && trusted;
}
