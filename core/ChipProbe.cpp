#include "ChipProbe.h"

#include <array>
#include <vector>

#include "AnswerCode.h"
#include "BusCommandCodes.h"
#include "ChipCatalogue.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "ProgrammerSession.h"
#include "SpiFlashCommands.h"
#include "Text.h"

namespace {
constexpr int32_t shiftSpeed = 2;
constexpr int32_t spiPinsIdle = 0x30A;  // D and C low, S# (P) high
// D, C, I, L and P at high impedance: the SPI pins left to the next bus.
constexpr int32_t pinsReleased = 0x155;
constexpr int32_t powerUpMicroseconds = 100;
constexpr int romBytes = 8;

// The 1-Wire ROM's check byte: CRC-8 with the polynomial x^8 + x^5 + x^4 + 1.
uint8_t RomCrc(const uint8_t* bytes, int count) {
    uint8_t crc = 0;
    for (int i = 0; i < count; ++i) {
        uint8_t byte = bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            const bool mix = ((crc ^ byte) & 1) != 0;
            crc = static_cast<uint8_t>(crc >> 1);
            if (mix) crc ^= 0x8C;
            byte = static_cast<uint8_t>(byte >> 1);
        }
    }
    return crc;
}

// The flash's three identification bytes; false when no flash drove DQ1
// (all zeros or all ones) or the box did not answer.
bool AskSpiFlash(ProgrammerSession& session, uint32_t& jedecId) {
    ProgrammerLibrary& library = session.Library();
    library.QSetShiftSpeed(shiftSpeed);
    library.QSetPins(spiPinsIdle);
    library.QDelay(powerUpMicroseconds);
    SpiFlashCommands commands(session);
    commands.ReadIdentification();
    std::vector<uint8_t> bytes;
    const bool answered = commands.Collect(bytes) && bytes.size() == 3;
    library.QSetPins(pinsReleased);
    if (!answered) return false;
    jedecId = static_cast<uint32_t>(bytes[0]) << 16 | static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
    session.Log(StringFormat("Identification: %02X %02X %02X", bytes[0], bytes[1], bytes[2]));
    return jedecId != 0 && jedecId != 0xFFFFFF;
}

// The family code of the one 1-Wire chip on the bus; false without a
// presence pulse or with a ROM whose check byte is wrong.
bool AskOneWire(ProgrammerSession& session, uint8_t& familyCode) {
    ProgrammerLibrary& library = session.Library();
    library.Q1WireInit();
    library.Q1WireWriteByte(OneWireCommand::READ_ROM, 0);
    for (int i = 0; i < romBytes; ++i) library.Q1WireReadByte();
    const uint32_t presence = library.AGetBlocking();
    std::array<uint8_t, romBytes> rom{};
    bool data = true;
    for (uint8_t& byte : rom) {
        const uint32_t answer = library.AGetBlocking();
        data = data && IsOneWireDataAnswer(answer);
        byte = static_cast<uint8_t>(answer);
    }
    if (presence != Answer::_1WIRE_PRESENT || !data ||
        RomCrc(rom.data(), romBytes - 1) != rom[romBytes - 1]) {
        session.Log("1Wire: no chip answered Read ROM.");
        return false;
    }
    familyCode = rom[0];
    session.Log(StringFormat("Read ROM: family code 0x%02X", familyCode));
    return true;
}
}  // namespace

std::string ProbeResult::AnswerText() const {
    if (kind == SPI_FLASH)
        return StringFormat("identification %02X %02X %02X", jedecId >> 16, (jedecId >> 8) & 0xFF,
                            jedecId & 0xFF);
    if (kind == ONE_WIRE) return StringFormat("family code 0x%02X", familyCode);
    return {};
}

ProbeResult ProbeChip(ProgrammerSession& session) {
    ProbeResult result;
    if (!session.Open()) {
        result.kind = ProbeResult::OPEN_REFUSED;
        return result;
    }
    ProgrammerLibrary& library = session.Library();
    library.QSetGPIOAnswer(0);
    session.LogAnswer("SetGPIOAnswer");
    if (session.PowerOn(defaultSupplyMillivolts)) {
        if (AskSpiFlash(session, result.jedecId)) {
            result.kind = ProbeResult::SPI_FLASH;
            result.chip = ChipCatalogue::FindByJedecId(result.jedecId);
        } else if (AskOneWire(session, result.familyCode)) {
            result.kind = ProbeResult::ONE_WIRE;
            result.chip = ChipCatalogue::FindByFamilyCode(result.familyCode);
        }
    }
    session.RestoreAnswersAndClose();
    return result;
}
