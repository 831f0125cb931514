/*
 * Queues flash instructions as chip-select frames and keeps two running counts of the answers they
 * will leave: bytes read back and buffer shifts. Collect turns those counts into one block fetch,
 * then separates the data from the acknowledgements. A frame that answers must therefore raise a
 * count when it is queued, or every later answer is matched to the wrong step.
 */
#include "SpiFlashCommands.h"

#include "AnswerCode.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "ProgrammerSession.h"

namespace {
constexpr int32_t chipSelectOn = 0x200;
constexpr int32_t chipSelectOff = 0x300;
constexpr int32_t dataInputPin = 2;  // DQ1 on pin I
}  // namespace

SpiFlashCommands::SpiFlashCommands(ProgrammerSession& programmerSession, int chipAddressBytes)
    : session(programmerSession), addressBytes(chipAddressBytes) {}

void SpiFlashCommands::Send(const std::vector<uint8_t>& bytes) {
    ProgrammerLibrary& library = session.Library();
    library.QSetPins(chipSelectOn);
    // The flash takes the most significant bit first, so each byte is mirrored before the shift:
    // 0x06 goes out as 0x60.
    for (uint8_t byte : bytes) library.QShiftByte(ReverseBits(byte), 0);
    library.QSetPins(chipSelectOff);
}

void SpiFlashCommands::SendAndRead(const std::vector<uint8_t>& bytes, int count) {
    ProgrammerLibrary& library = session.Library();
    library.QSetPins(chipSelectOn);
    for (uint8_t byte : bytes) library.QShiftByte(ReverseBits(byte), 0);
    library.QShiftBytes_In(0, dataInputPin, count);
    library.QSetPins(chipSelectOff);
    pendingBytes += count;
}

void SpiFlashCommands::PageProgram(uint32_t address, const std::vector<uint8_t>& page) {
    std::vector<int32_t> values;
    // Room for the opcode and three address bytes; a longer address only makes the vector grow.
    values.reserve(page.size() + 4);
    for (uint8_t byte : WithAddress(SpiFlashOpcode::PP, address)) values.push_back(ReverseBits(byte));
    for (uint8_t byte : page) values.push_back(ReverseBits(byte));
    ProgrammerLibrary& library = session.Library();
    library.QSetPins(chipSelectOn);
    // A buffer shift answers once, whatever the answer mode.
    library.QShiftBytes(values.data(), 0, static_cast<int32_t>(values.size()));
    library.QSetPins(chipSelectOff);
    ++pendingShiftWrites;
}

void SpiFlashCommands::Delay(int32_t microseconds) {
    session.Library().QDelay(microseconds);
}

bool SpiFlashCommands::Collect(std::vector<uint8_t>& bytes) {
    // The answers come in the order the frames were queued, a buffer shift's
    // OK among the bytes read back.
    const int wantedBytes = pendingBytes;
    const int expected = pendingBytes + pendingShiftWrites;
    // Cleared before the fetch, since a failed one discards its answers and must not leave counts
    // for the next call.
    pendingBytes = 0;
    pendingShiftWrites = 0;
    bytes.clear();
    std::vector<uint32_t> answers(static_cast<std::size_t>(expected));
    if (!session.CollectAnswers(expected, answers.data())) return false;
    bool good = true;
    for (uint32_t answer : answers) {
        if (IsShiftInAnswer(answer))
            bytes.push_back(ReverseBits(static_cast<uint8_t>(answer)));
        else
            good = good && answer == Answer::OK;
    }
    // The size check catches an OK standing where a byte was due, which the loop alone accepts.
    return good && static_cast<int>(bytes.size()) == wantedBytes;
}

uint32_t SpiFlashCommands::FirstProtectedAddress(uint8_t status, const SpiFlashGeometry& geometry,
                                                 uint32_t chipSize) {
    const uint8_t mask = geometry.blockProtectMask;
    // Also keeps the search for the lowest set bit from running forever.
    if (mask == 0) return chipSize;
    int lowestBit = 0;
    while (!((mask >> lowestBit) & 1)) ++lowestBit;
    const int protectBits = (status & mask) >> lowestBit;
    if (protectBits == 0) return chipSize;
    // 1 protects the top area, each step up doubles it until it is the whole chip.
    uint64_t area = geometry.smallestProtectedBytes;
    for (int step = 1; step < protectBits && area < chipSize; ++step) area *= 2;
    // With mask 0x1C, status 0x0C gives 3; 64 KiB doubled twice is 256 KiB, so a 512 KiB chip is
    // protected from 0x40000.
    return area >= chipSize ? 0 : chipSize - static_cast<uint32_t>(area);
}

std::vector<uint8_t> SpiFlashCommands::WithAddress(uint8_t instruction, uint32_t address) const {
    std::vector<uint8_t> bytes = {instruction};
    // Highest address byte first: three bytes of 0x012345 go out as 0x01, 0x23, 0x45.
    for (int shift = 8 * (addressBytes - 1); shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(address >> shift));
    return bytes;
}
