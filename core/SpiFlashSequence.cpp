#include "SpiFlashSequence.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "AnswerCode.h"
#include "DeviceModel.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "ProgrammerSession.h"
#include "SpiFlashCommands.h"
#include "Text.h"

namespace {
// At most this many answers wait in the library at any time.
constexpr int blockSize = 16384;
constexpr int32_t largestShiftIn = 512;
constexpr int32_t ledActive = 5;
constexpr int32_t ledOff = 0;
// The box's shift clock for each speed code, fastest first.
constexpr std::array<int32_t, 16> shiftKilohertz = {40000, 25000, 20000, 12500, 10000, 6250, 5000, 4000,
                                                    3125,  2500,  2000,  1250,  1000,  500,  200,  100};
constexpr int32_t pinsIdle = 0x30A;  // D and C low, S# high
constexpr int32_t chipSelectOn = 0x200;
constexpr int32_t chipSelectOff = 0x300;
constexpr int32_t powerUpMicroseconds = 100;
constexpr int32_t pinSettleMicroseconds = 1;
constexpr int32_t dataInputPin = 2;  // DQ1 on pin I

// How long a self-timed step of the chip takes: the first status read comes
// after the typical time (or one polling pause, to show progress on a long
// step), then one every pause until the maximum time has been waited for.
struct StepTimes {
    int32_t firstWait;
    int32_t pause;
    int32_t maximum;
};

StepTimes AfterTypical(const SpiStepTimes& times) {
    return {times.typicalMicroseconds, times.pollMicroseconds, times.maximumMicroseconds};
}

StepTimes PollingFromTheStart(const SpiStepTimes& times) {
    return {times.pollMicroseconds, times.pollMicroseconds, times.maximumMicroseconds};
}

// One erase the write needs: where, how much, with which opcode.
struct EraseStep {
    uint32_t address;
    int size;
    uint8_t opcode;
    StepTimes times;
};

int ChipSize(const ChipDescription& chip) {
    return chip.memories.front().wordCount;
}

// The fastest speed code whose clock the chip's READ allows.
int32_t ShiftSpeed(const SpiFlashGeometry& geometry) {
    for (std::size_t code = 0; code < shiftKilohertz.size(); ++code)
        if (shiftKilohertz[code] <= geometry.fastestReadKilohertz) return static_cast<int32_t>(code);
    return static_cast<int32_t>(shiftKilohertz.size() - 1);
}

enum class ReadEnd { DONE, NO_ANSWER, NOT_DATA, CANCELLED };

// GPIO answers off, LED on, the chip powered, the pins idle; whether the
// supply came up.
bool SwitchOn(ProgrammerSession& session, const ChipDescription& chip) {
    ProgrammerLibrary& library = session.Library();
    library.QSetGPIOAnswer(0);
    session.LogAnswer("SetGPIOAnswer");
    library.QSetActiveLED(ledActive);
    session.LogAnswer("SetActiveLED");
    const bool powered = session.PowerOn(defaultSupplyMillivolts);
    library.QSetShiftSpeed(ShiftSpeed(chip.spi));
    library.QSetPins(pinsIdle);
    library.QDelay(powerUpMicroseconds);
    return powered;
}

void SwitchOffLed(ProgrammerSession& session) {
    ProgrammerLibrary& library = session.Library();
    library.QSetPins(chipSelectOff);
    library.QSetActiveLED(ledOff);
    session.LogAnswer("SetActiveLED");
}

void Fail(ProgrammerSession& session, const std::string& text) {
    session.Log(text + ".");
    std::string problem = text;
    if (!problem.empty() && problem[0] >= 'A' && problem[0] <= 'Z')
        problem[0] = static_cast<char>(problem[0] - 'A' + 'a');
    session.NoteProblem(problem);
}

// The chip must answer its row's identification (20 20 14 for the M25P80)
// to Read Identification before anything else is sent to it.
bool Identified(ProgrammerSession& session, SpiFlashCommands& commands, const ChipDescription& chip) {
    const uint32_t id = chip.spi.jedecId;
    const std::array<uint8_t, 3> identification = {static_cast<uint8_t>(id >> 16),
                                                   static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
    commands.ReadIdentification();
    std::vector<uint8_t> answered;
    if (!commands.Collect(answered) || answered.size() != identification.size()) {
        Fail(session, StringFormat("No %s found: the box did not answer the identification", chip.name));
        return false;
    }
    if (std::equal(answered.begin(), answered.end(), identification.begin())) return true;
    Fail(session, StringFormat("No %s found: identification %02X %02X %02X", chip.name, answered[0],
                               answered[1], answered[2]));
    return false;
}

// The whole chip with READ DATA BYTES from address 0, in blocks; `bytes` is
// filled only when every answer is the chip's data.
ReadEnd ReadChip(ProgrammerSession& session, const ChipDescription& chip, const std::string& task,
                 std::vector<uint8_t>& bytes) {
    const int chipSize = ChipSize(chip);
    ProgrammerLibrary& library = session.Library();
    library.QSetPins(chipSelectOn);
    library.QDelay(pinSettleMicroseconds);
    // READ from address 0; the shift engine sends the least significant bit first.
    library.QShiftByte(ReverseBits(SpiFlashOpcode::READ), 0);
    for (int i = 0; i < chip.spi.addressBytes; ++i) library.QShiftByte(0, 0);
    session.Log(StringFormat("Reading %d bytes ...", chipSize));

    // The whole chip is kept until the last block came, so a failure leaves the
    // image alone. Only bytes shifted in from the chip are its contents.
    std::vector<uint8_t> contents(static_cast<std::size_t>(chipSize));
    std::vector<uint32_t> block(blockSize);
    ReadEnd end = ReadEnd::DONE;
    session.Progress().Begin(task, chipSize);
    for (int start = 0; start < chipSize && end == ReadEnd::DONE; start += blockSize) {
        if (session.StopNow()) {
            end = ReadEnd::CANCELLED;
            break;
        }
        const int requested = std::min(blockSize, chipSize - start);
        for (int sent = 0; sent < requested; sent += largestShiftIn)
            library.QShiftBytes_In(0, dataInputPin, std::min(largestShiftIn, requested - sent));
        if (!session.CollectAnswers(requested, block.data())) {
            end = ReadEnd::NO_ANSWER;
        } else {
            // Every answer must be a byte shifted in (notData stays zero only
            // when IsShiftInAnswer takes them all); its byte is the chip's, mirrored.
            uint32_t notData = 0;
            for (int i = 0; i < requested; ++i)
                notData |= (block[i] & ~0xFFu) ^ Answer::SHIFT_BYTE_OUTIN_CODE;
            if (notData != 0) end = ReadEnd::NOT_DATA;
            uint8_t* bytesOfBlock = contents.data() + start;
            for (int i = 0; i < requested; ++i) bytesOfBlock[i] = ReverseBits(static_cast<uint8_t>(block[i]));
            session.Progress().Advance(static_cast<std::size_t>(start) + static_cast<std::size_t>(requested));
        }
    }
    session.Progress().End();
    library.QSetPins(chipSelectOff);
    if (end == ReadEnd::NO_ANSWER) session.NoteProblem("the box stopped answering");
    if (end == ReadEnd::NOT_DATA) session.NoteProblem("the answers were not the chip's data");
    if (end == ReadEnd::DONE) bytes.swap(contents);
    return end;
}

// One self-timed step: Write Enable, its status, the step's frames (queued by
// `send`), then status reads until WIP clears. The step succeeded when WEL
// was set before it and cleared after it; a step the chip refused (a
// protected area) leaves WEL set. Time is counted in the pauses the box
// waited, never on the wall clock: at least that much has passed for the
// chip, so a chip within its maximum time is never given up on. `waited`
// reports it as the step goes.
template <typename Send, typename Waited>
bool SelfTimedStep(ProgrammerSession& session, SpiFlashCommands& commands, const std::string& what,
                   const StepTimes& times, const Send& send, const Waited& waited) {
    commands.WriteEnable();
    commands.ReadStatus();
    send();
    commands.Delay(times.firstWait);
    commands.ReadStatus();
    std::vector<uint8_t> status;
    if (!commands.Collect(status)) {
        Fail(session, what + ": the box stopped answering");
        return false;
    }
    if (!(status[0] & SpiFlashCommands::statusWriteEnabled)) {
        Fail(session,
             what + StringFormat(": Write Enable did not set WEL (status register 0x%02X)", status[0]));
        return false;
    }
    int32_t elapsed = times.firstWait;
    uint8_t last = status[1];
    while (last & SpiFlashCommands::statusBusy) {
        waited(elapsed);
        if (elapsed >= times.maximum) {
            Fail(session, what + StringFormat(" did not finish within %d ms (status register 0x%02X)",
                                              times.maximum / 1000, last));
            return false;
        }
        commands.Delay(times.pause);
        commands.ReadStatus();
        elapsed += times.pause;
        if (!commands.Collect(status)) {
            Fail(session, what + ": the box stopped answering");
            return false;
        }
        last = status[0];
    }
    if (last & SpiFlashCommands::statusWriteEnabled) {
        Fail(session, what + StringFormat(" was refused (status register 0x%02X)", last));
        return false;
    }
    return true;
}

// The status register before a write or erase; false (logged) when the box
// did not answer or the block-protect bits cover an address below `end`.
bool Unprotected(ProgrammerSession& session, SpiFlashCommands& commands, const ChipDescription& chip,
                 uint32_t firstTouched, uint32_t end) {
    commands.ReadStatus();
    std::vector<uint8_t> status;
    if (!commands.Collect(status)) {
        Fail(session, "Reading the status register: the box stopped answering");
        return false;
    }
    const uint32_t protectedFrom =
        SpiFlashCommands::FirstProtectedAddress(status[0], chip.spi, static_cast<uint32_t>(ChipSize(chip)));
    if (firstTouched >= end || protectedFrom >= end) return true;
    Fail(session, StringFormat("The %s is write-protected from address 0x%06X (status register 0x%02X)",
                               chip.name, protectedFrom, status[0]));
    return false;
}

// The image to program: the user's bytes where a file gave them, the chip's
// own bytes elsewhere, so that uncovered bytes stay as they are.
std::vector<uint8_t> ImageBytes(const DeviceModel& device, const std::vector<uint8_t>& chip) {
    std::vector<uint8_t> image(chip.size());
    for (std::size_t i = 0; i < chip.size(); ++i) {
        const std::size_t slot = device.SlotOffset(0, i);
        image[i] = device.Covers(slot, 1) ? device.data[slot] : chip[i];
    }
    return image;
}

// The first byte of an erased chip that is not 0xFF; logged and noted.
bool Blank(ProgrammerSession& session, const std::vector<uint8_t>& chip) {
    const auto notErased = std::find_if(chip.begin(), chip.end(), [](uint8_t byte) { return byte != 0xFF; });
    if (notErased == chip.end()) return true;
    const auto others = std::count_if(notErased + 1, chip.end(), [](uint8_t byte) { return byte != 0xFF; });
    Fail(session,
         StringFormat("Blank check: address 0x%06X reads 0x%02X after the erase",
                      static_cast<unsigned>(notErased - chip.begin()), *notErased) +
             (others > 0 ? StringFormat(", and %ld more bytes are not 0xFF", static_cast<long>(others))
                         : std::string()));
    return false;
}

// Whether a bit of [start, start + size) must go from 0 to 1.
bool NeedsErase(const std::vector<uint8_t>& chip, const std::vector<uint8_t>& image, uint32_t start,
                int size) {
    for (uint32_t i = start; i < start + static_cast<uint32_t>(size); ++i)
        if (image[i] & ~chip[i]) return true;
    return false;
}

bool PageDiffers(const std::vector<uint8_t>& chip, const std::vector<uint8_t>& image, uint32_t start,
                 int pageSize) {
    return !std::equal(chip.begin() + start, chip.begin() + start + pageSize, image.begin() + start);
}

// Pages of [start, start + size) that differ from the image once `erased`
// small sectors of it read 0xFF (all of them when erased is empty).
int PagesToProgram(const std::vector<uint8_t>& chip, const std::vector<uint8_t>& image, uint32_t start,
                   int size, int smallSize, const std::vector<bool>& erased, int pageSize) {
    const std::vector<uint8_t> blank(static_cast<std::size_t>(pageSize), 0xFF);
    int pages = 0;
    for (uint32_t page = start; page < start + static_cast<uint32_t>(size); page += pageSize) {
        const bool wiped = erased.empty() || erased[(page - start) / static_cast<uint32_t>(smallSize)];
        if (wiped ? !std::equal(blank.begin(), blank.end(), image.begin() + page)
                  : PageDiffers(chip, image, page, pageSize))
            ++pages;
    }
    return pages;
}

// The erases of one sector that needs one: the whole sector, or on a chip
// with small sectors only those that need it, when that takes less time with
// the page programs that follow.
void PlanSector(const SpiFlashGeometry& geometry, const std::vector<uint8_t>& chip,
                const std::vector<uint8_t>& image, uint32_t start, std::vector<EraseStep>& steps) {
    const EraseStep whole = {start, geometry.sectorSize, geometry.sectorEraseOpcode,
                             AfterTypical(geometry.sectorErase)};
    const int smallSize = geometry.smallSectorSize;
    if (smallSize <= 0 || smallSize >= geometry.sectorSize) return steps.push_back(whole);
    std::vector<bool> needed(static_cast<std::size_t>(geometry.sectorSize / smallSize));
    int count = 0;
    for (std::size_t i = 0; i < needed.size(); ++i) {
        needed[i] = NeedsErase(chip, image, start + static_cast<uint32_t>(i * smallSize), smallSize);
        count += needed[i] ? 1 : 0;
    }
    const int64_t pageTime = geometry.pageProgram.typicalMicroseconds;
    const int64_t bySmall = int64_t{count} * geometry.smallSectorErase.typicalMicroseconds +
                            pageTime * PagesToProgram(chip, image, start, geometry.sectorSize, smallSize,
                                                      needed, geometry.pageSize);
    const int64_t byWhole =
        geometry.sectorErase.typicalMicroseconds +
        pageTime * PagesToProgram(chip, image, start, geometry.sectorSize, smallSize, {}, geometry.pageSize);
    if (count == static_cast<int>(needed.size()) || bySmall > byWhole) return steps.push_back(whole);
    for (std::size_t i = 0; i < needed.size(); ++i)
        if (needed[i])
            steps.push_back({start + static_cast<uint32_t>(i * smallSize), smallSize,
                             geometry.smallSectorEraseOpcode, AfterTypical(geometry.smallSectorErase)});
}

// The erases and page programs a write needs, from what the chip holds.
bool EraseAndProgram(ProgrammerSession& session, SpiFlashCommands& commands, const ChipDescription& row,
                     std::vector<uint8_t>& chip, const std::vector<uint8_t>& image) {
    const SpiFlashGeometry& geometry = row.spi;
    const uint32_t chipSize = static_cast<uint32_t>(chip.size());
    const int sectorSize = geometry.sectorSize;
    const int pageSize = geometry.pageSize;
    std::vector<EraseStep> sectors;
    for (uint32_t start = 0; start < chipSize; start += static_cast<uint32_t>(sectorSize))
        if (NeedsErase(chip, image, start, sectorSize)) PlanSector(geometry, chip, image, start, sectors);
    std::vector<uint8_t> erased = chip;
    std::size_t erasedBytes = 0;
    for (const EraseStep& step : sectors) {
        std::fill_n(erased.begin() + step.address, step.size, 0xFF);
        erasedBytes += static_cast<std::size_t>(step.size);
    }
    std::vector<uint32_t> pages;
    for (uint32_t start = 0; start < chipSize; start += static_cast<uint32_t>(pageSize))
        if (PageDiffers(erased, image, start, pageSize)) pages.push_back(start);
    const uint32_t firstTouched = std::min(sectors.empty() ? chipSize : sectors.front().address,
                                           pages.empty() ? chipSize : pages.front());
    const uint32_t lastTouched =
        std::max(sectors.empty() ? 0 : sectors.back().address + static_cast<uint32_t>(sectors.back().size),
                 pages.empty() ? 0 : pages.back() + static_cast<uint32_t>(pageSize));
    // Only the highest address touched counts: the protected area is the top of the chip.
    if (!Unprotected(session, commands, row, firstTouched, lastTouched)) return false;

    bool good = true;
    if (!sectors.empty()) {
        session.Log(StringFormat("Erasing %d sectors ...", static_cast<int>(sectors.size())));
        session.Progress().Begin("Erasing", erasedBytes);
        std::size_t done = 0;
        for (std::size_t i = 0; i < sectors.size() && good; ++i) {
            session.CountWork(i, sectors.size(), "sectors", "erased", i > 0);
            if (session.StopNow()) break;
            const EraseStep& step = sectors[i];
            session.TouchWork();
            good = SelfTimedStep(
                session, commands, StringFormat("Sector erase at 0x%06X", step.address), step.times,
                [&] { commands.Erase(step.opcode, step.address); }, [](int32_t) {});
            done += static_cast<std::size_t>(step.size);
            if (good) session.Progress().Advance(done);
        }
        session.Progress().End();
    }
    if (good && !pages.empty() && !session.StopNow()) {
        session.Log(StringFormat("Programming %d pages ...", static_cast<int>(pages.size())));
        session.Progress().Begin("Writing", pages.size() * static_cast<std::size_t>(pageSize));
        std::vector<uint8_t> page(static_cast<std::size_t>(pageSize));
        const StepTimes pageProgramTimes = AfterTypical(geometry.pageProgram);
        for (std::size_t i = 0; i < pages.size() && good; ++i) {
            session.CountWork(i, pages.size(), "pages", "programmed", i > 0 || !sectors.empty());
            if (session.StopNow()) break;
            const uint32_t address = pages[i];
            std::copy_n(image.begin() + address, pageSize, page.begin());
            session.TouchWork();
            good = SelfTimedStep(
                session, commands, StringFormat("Page program at 0x%06X", address), pageProgramTimes,
                [&] { commands.PageProgram(address, page); }, [](int32_t) {});
            if (good) session.Progress().Advance((i + 1) * static_cast<std::size_t>(pageSize));
        }
        if (good && !session.Cancelled())
            session.CountWork(pages.size(), pages.size(), "pages", "programmed");
        session.Progress().End();
    }
    return good && !session.Cancelled();
}
}  // namespace

bool SpiFlashSequence::WriteOpened(ProgrammerSession& session, DeviceModel& device) const {
    const ChipDescription& row = device.Chip();
    SpiFlashCommands commands(session, row.spi.addressBytes);
    const bool powered = SwitchOn(session, row);
    bool written = false;
    if (Identified(session, commands, row) && powered) {
        std::vector<uint8_t> chip;
        // Until the first erase or page program, the chip is as it was.
        session.CountWork(0, 1, "pages", "programmed");
        const ReadEnd read = ReadChip(session, row, "Reading", chip);
        if (read == ReadEnd::DONE)
            written = EraseAndProgram(session, commands, row, chip, ImageBytes(device, chip));
        else if (read != ReadEnd::CANCELLED)
            session.Log("Data read failed");
    }
    SwitchOffLed(session);
    return session.RestoreAnswersAndClose() && written;
}

bool SpiFlashSequence::ReadOpened(ProgrammerSession& session, DeviceModel& device,
                                  std::vector<unsigned char>& target) const {
    const ChipDescription& row = device.Chip();
    SpiFlashCommands commands(session, row.spi.addressBytes);
    const bool powered = SwitchOn(session, row);
    const bool found = Identified(session, commands, row);
    std::vector<uint8_t> chip;
    const ReadEnd read =
        found ? ReadChip(session, row, &target == &device.verifyData ? "Verifying" : "Reading", chip)
              : ReadEnd::NOT_DATA;
    SwitchOffLed(session);
    const bool trusted = powered && read == ReadEnd::DONE;
    if (trusted && device.maxWordWidth == 1) {
        // Byte slots lie side by side.
        std::copy(chip.begin(), chip.end(),
                  target.begin() + static_cast<std::ptrdiff_t>(device.SlotOffset(0, 0)));
    } else if (trusted) {
        for (std::size_t i = 0; i < chip.size(); ++i)
            target[device.SlotOffset(0, static_cast<int>(i))] = chip[i];
    } else if (found && read != ReadEnd::CANCELLED) {
        session.Log("Data read failed");
    }
    return session.RestoreAnswersAndClose() && trusted;
}

bool SpiFlashSequence::EraseOpened(ProgrammerSession& session, DeviceModel& device) const {
    const ChipDescription& row = device.Chip();
    const int chipSize = ChipSize(row);
    const SpiStepTimes& bulkErase = row.spi.bulkErase;
    SpiFlashCommands commands(session, row.spi.addressBytes);
    bool erased = false;
    if (SwitchOn(session, row) && Identified(session, commands, row) &&
        Unprotected(session, commands, row, 0, static_cast<uint32_t>(chipSize)) && !session.StopNow()) {
        session.Log("Erasing the whole chip ...");
        session.Progress().Begin("Erasing", chipSize);
        // The chip erases on its own once started: progress is the time
        // waited against the typical time.
        session.CountWork(0, 0, {}, "erased", true);
        erased = SelfTimedStep(
            session, commands, "Bulk erase", PollingFromTheStart(bulkErase), [&] { commands.BulkErase(); },
            [&](int32_t waited) {
                session.Progress().Advance(static_cast<std::size_t>(std::min<int64_t>(
                    chipSize - 1, int64_t{chipSize} * waited / bulkErase.typicalMicroseconds)));
            });
        if (erased) session.Progress().Advance(chipSize);
        session.Progress().End();
        if (erased) session.CountWork(1, 1, "erases", "erased");
        // The chip's word that it erased: every byte reads 0xFF.
        std::vector<uint8_t> chip;
        if (erased) {
            const ReadEnd read = ReadChip(session, row, "Checking", chip);
            erased = read == ReadEnd::DONE && Blank(session, chip);
            if (read != ReadEnd::DONE && read != ReadEnd::CANCELLED) session.Log("Data read failed");
        }
    }
    SwitchOffLed(session);
    return session.RestoreAnswersAndClose() && erased;
}
