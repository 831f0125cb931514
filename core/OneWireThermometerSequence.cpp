#include "OneWireThermometerSequence.h"

#include "AnswerCode.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "ProgrammerSession.h"

namespace {
constexpr int32_t skipRom = 0xCC;
constexpr int32_t convertT = 0x44;
constexpr int32_t readScratchpad = 0xBE;
// Strong pull-up after Convert T, long enough for a 12-bit conversion.
constexpr int32_t conversionMicroseconds = 750000;
// Code 2 (pull-up on) in pin S's field; the 1-Wire engine pulls DQ up itself.
constexpr int32_t pullUps = 0x2000;
}  // namespace

float OneWireThermometerSequence::TemperatureFromRaw(uint8_t high, uint8_t low) {
    int raw = high * 256 + low;
    if (raw >= 0x8000) raw -= 0x10000;
    return static_cast<float>(raw * 0.0625);
}

std::optional<double> OneWireThermometerSequence::MeasureOpened(ProgrammerSession& session,
                                                                DeviceModel&) const {
    ProgrammerLibrary& library = session.Library();
    session.PowerOn(defaultSupplyMillivolts);
    library.QSetPullUpDowns(pullUps);
    session.LogAnswer("SetPullUpDowns");
    library.QSetGPIOAnswer(0);
    session.LogAnswer("SetGPIOAnswer");

    library.Q1WireInit();
    library.Q1WireWriteByte(skipRom, 0);
    library.Q1WireWriteByte(convertT, conversionMicroseconds);
    library.Q1WireInit();
    library.Q1WireWriteByte(skipRom, 0);
    library.Q1WireWriteByte(readScratchpad, 0);
    library.Q1WireReadByte();
    library.Q1WireReadByte();

    const uint32_t presence1 = library.AGetBlocking();
    const uint32_t presence2 = library.AGetBlocking();
    const uint32_t low = library.AGetBlocking();
    const uint32_t high = library.AGetBlocking();
    // A temperature only from two bytes that the chip sent on the line: not
    // from fatal flags or the word of a queue that a vanished box left empty.
    std::optional<double> temperature;
    if (presence1 == Answer::_1WIRE_PRESENT && presence2 == presence1 && IsOneWireDataAnswer(low) &&
        IsOneWireDataAnswer(high)) {
        temperature = TemperatureFromRaw(static_cast<uint8_t>(high), static_cast<uint8_t>(low));
        session.Log(wxString::Format("Temperature: %.1f degrees C", *temperature));
    } else {
        session.NoteProblem("no thermometer answered on the 1-Wire bus");
        session.Log("1Wire: ERROR, device not present.");
    }

    session.RestoreAnswersAndClose();
    return temperature;
}
