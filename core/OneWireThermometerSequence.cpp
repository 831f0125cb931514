#include "OneWireThermometerSequence.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "AnswerCode.h"
#include "BusCommandCodes.h"
#include "ChipCatalogue.h"
#include "DeviceModel.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "ProgrammerSession.h"
#include "Text.h"

namespace {
constexpr int romBytes = 8;
// The temperature word; a count-based chip adds COUNT_REMAIN and COUNT_PER_C in bytes 6 and 7.
constexpr int wordBytes = 2;
constexpr int countBytes = 8;
constexpr int countRemainByte = 6;
constexpr int countPerDegreeByte = 7;
// Strong pull-up after Convert T, long enough for a 12-bit conversion.
constexpr int32_t conversionMicroseconds = 750000;
// Code 2 (pull-up on) in pin S's field; the 1-Wire engine pulls DQ up itself.
constexpr int32_t pullUps = 0x2000;

// The datasheets' CRC8 (x^8 + x^5 + x^4 + 1), least significant bit first.
uint8_t Crc8(const uint32_t* bytes, int count) {
    uint8_t crc = 0;
    for (int i = 0; i < count; ++i) {
        auto byte = static_cast<uint8_t>(bytes[i]);
        for (int bit = 0; bit < 8; ++bit, byte = static_cast<uint8_t>(byte >> 1)) {
            const bool mix = ((crc ^ byte) & 1u) != 0;
            crc = static_cast<uint8_t>(crc >> 1);
            if (mix) crc ^= 0x8C;
        }
    }
    return crc;
}

// Fetches `count` answers; true when every one is a byte read on the bus.
bool FetchBytes(ProgrammerLibrary& library, uint32_t* answers, int count) {
    for (int i = 0; i < count; ++i) answers[i] = library.AGetBlocking();
    return std::all_of(answers, answers + count, IsOneWireDataAnswer);
}

std::string Named(uint8_t familyCode) {
    const ChipDescription* chip = ChipCatalogue::FindByFamilyCode(familyCode);
    const std::string code = StringFormat("family code 0x%02X", familyCode);
    return chip ? std::string("a ") + chip->name + " (" + code + ")" : "a chip of " + code;
}
}  // namespace

float OneWireThermometerSequence::TemperatureFromRaw(uint8_t high, uint8_t low) {
    int raw = high * 256 + low;
    if (raw >= 0x8000) raw -= 0x10000;
    return static_cast<float>(raw * 0.0625);
}

float OneWireThermometerSequence::TemperatureFromCount(uint8_t high, uint8_t low, uint8_t countRemain,
                                                       uint8_t countPerDegree) {
    int halves = high * 256 + low;
    if (halves >= 0x8000) halves -= 0x10000;
    if (countPerDegree == 0) return static_cast<float>(halves * 0.5);
    // The half-degree bit is dropped: whole degrees, rounded down.
    const double whole = std::floor(halves / 2.0);
    return static_cast<float>(whole - 0.25 +
                              static_cast<double>(countPerDegree - countRemain) / countPerDegree);
}

std::optional<double> OneWireThermometerSequence::MeasureOpened(ProgrammerSession& session,
                                                                DeviceModel& device) const {
    ProgrammerLibrary& library = session.Library();
    const OneWireGeometry& chip = device.Chip().oneWire;
    session.PowerOn(defaultSupplyMillivolts);
    library.QSetPullUpDowns(pullUps);
    session.LogAnswer("SetPullUpDowns");
    library.QSetGPIOAnswer(0);
    session.LogAnswer("SetGPIOAnswer");

    library.Q1WireInit();
    library.Q1WireWriteByte(OneWireCommand::SKIP_ROM, 0);
    library.Q1WireWriteByte(OneWireCommand::CONVERT_T, conversionMicroseconds);
    // Read ROM addresses the only chip on the line, as Skip ROM does, and
    // tells first which chip it is.
    library.Q1WireInit();
    library.Q1WireWriteByte(OneWireCommand::READ_ROM, 0);
    for (int i = 0; i < romBytes; ++i) library.Q1WireReadByte();

    const uint32_t presence1 = library.AGetBlocking();
    const uint32_t presence2 = library.AGetBlocking();
    std::array<uint32_t, romBytes> rom{};
    const bool romRead = FetchBytes(library, rom.data(), romBytes);
    // A temperature only from bytes that the chip sent on the line: not from
    // fatal flags or the word of a queue that a vanished box left empty.
    const bool present = presence1 == Answer::_1WIRE_PRESENT && presence2 == presence1 && romRead;
    const auto familyCode = static_cast<uint8_t>(rom[0]);
    std::optional<double> temperature;
    if (!present) {
        session.NoteProblem("no thermometer answered on the 1-Wire bus");
        session.Log("1Wire: ERROR, device not present.");
    } else if (Crc8(rom.data(), romBytes - 1) != static_cast<uint8_t>(rom[romBytes - 1])) {
        session.NoteProblem("the thermometer's ROM code failed its CRC check");
    } else if (familyCode != chip.familyCode) {
        session.NoteProblem("the thermometer on the bus is " + Named(familyCode) + ", not a " +
                            device.Chip().name);
    } else {
        const bool counted = chip.format == ThermometerFormat::HalvesAndCount;
        const int count = counted ? countBytes : wordBytes;
        library.Q1WireWriteByte(OneWireCommand::READ_SCRATCHPAD, 0);
        for (int i = 0; i < count; ++i) library.Q1WireReadByte();
        std::array<uint32_t, countBytes> scratchpad{};
        if (FetchBytes(library, scratchpad.data(), count)) {
            const auto byte = [&](int i) {
                return static_cast<uint8_t>(scratchpad[static_cast<std::size_t>(i)]);
            };
            temperature = counted ? TemperatureFromCount(byte(1), byte(0), byte(countRemainByte),
                                                         byte(countPerDegreeByte))
                                  : TemperatureFromRaw(byte(1), byte(0));
            session.Log(StringFormat("Temperature: %.1f degrees C", *temperature));
        } else {
            session.NoteProblem("no thermometer answered on the 1-Wire bus");
            session.Log("1Wire: ERROR, device not present.");
        }
    }

    session.RestoreAnswersAndClose();
    return temperature;
}
