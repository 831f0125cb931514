#include "SpiFlashProtection.h"

#include <vector>

#include "ChipDescription.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "ProgrammerSession.h"
#include "SpiFlashCommands.h"
#include "Text.h"

namespace {
constexpr int32_t shiftSpeed = 2;
constexpr int32_t pinsIdle = 0x30A;  // D and C low, S# high
constexpr int32_t powerUpMicroseconds = 100;
// The status register's write cycle: 5 ms typical, 15 ms at most.
constexpr int32_t writeStatusTypical = 5000;
constexpr int32_t writeStatusPause = 1000;
constexpr int32_t writeStatusMaximum = 15000;

// One status read queued after what is pending; false when the box did not answer.
bool ReadStatus(SpiFlashCommands& commands, uint8_t& status) {
    commands.ReadStatus();
    std::vector<uint8_t> bytes;
    if (!commands.Collect(bytes) || bytes.empty()) return false;
    // The newest status is the last byte, whatever answers were queued ahead of it.
    status = bytes.back();
    return true;
}

UnprotectResult::Kind Unprotect(ProgrammerSession& session, SpiFlashCommands& commands,
                                const ChipDescription& chip, UnprotectResult& result) {
    commands.ReadIdentification();
    std::vector<uint8_t> id;
    if (!commands.Collect(id) || id.size() != 3) return UnprotectResult::NO_ANSWER;
    result.jedecId = static_cast<uint32_t>(id[0]) << 16 | static_cast<uint32_t>(id[1]) << 8 | id[2];
    if (chip.spi.jedecId != 0 && result.jedecId != chip.spi.jedecId) return UnprotectResult::NOT_FOUND;
    if (!ReadStatus(commands, result.statusBefore)) return UnprotectResult::NO_ANSWER;
    session.Log(StringFormat("Status register: 0x%02X", result.statusBefore));
    result.statusAfter = result.statusBefore;
    // SRWD and the chip's own block-protect bits.
    const uint8_t protectionBits = SpiFlashOpcode::STATUS_SRWD | chip.spi.blockProtectMask;
    if ((result.statusBefore & protectionBits) == 0) return UnprotectResult::ALREADY_CLEAR;

    commands.WriteEnable();
    commands.Send({SpiFlashOpcode::WRSR, 0x00});
    commands.Delay(writeStatusTypical);
    int32_t waited = writeStatusTypical;
    if (!ReadStatus(commands, result.statusAfter)) return UnprotectResult::NO_ANSWER;
    while ((result.statusAfter & SpiFlashCommands::statusBusy) && waited < writeStatusMaximum) {
        commands.Delay(writeStatusPause);
        waited += writeStatusPause;
        if (!ReadStatus(commands, result.statusAfter)) return UnprotectResult::NO_ANSWER;
    }
    session.Log(StringFormat("Status register after Write Status Register: 0x%02X", result.statusAfter));
    if ((result.statusAfter & (protectionBits | SpiFlashCommands::statusBusy)) == 0)
        return UnprotectResult::UNPROTECTED;
    // A refused write leaves WEL set: cleared again, so nothing else takes it.
    commands.Send({SpiFlashOpcode::WRDI});
    return (result.statusBefore & SpiFlashOpcode::STATUS_SRWD) ? UnprotectResult::HARDWARE_LOCKED
                                                               : UnprotectResult::REFUSED;
}
}  // namespace

UnprotectResult UnprotectSpiFlash(ProgrammerSession& session, const ChipDescription& chip) {
    UnprotectResult result;
    if (!session.Open()) {
        result.kind = UnprotectResult::OPEN_REFUSED;
        return result;
    }
    ProgrammerLibrary& library = session.Library();
    library.QSetGPIOAnswer(0);
    session.LogAnswer("SetGPIOAnswer");
    // Without supply no command is sent and kind keeps its initial NO_ANSWER.
    if (session.PowerOn(defaultSupplyMillivolts)) {
        library.QSetShiftSpeed(shiftSpeed);
        library.QSetPins(pinsIdle);
        library.QDelay(powerUpMicroseconds);
        SpiFlashCommands commands(session);
        result.kind = Unprotect(session, commands, chip, result);
    }
    // Reached with or without power, so every session that opened is closed.
    session.RestoreAnswersAndClose();
    return result;
}
