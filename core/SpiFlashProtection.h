// Clearing an SPI flash's block protection: Write Enable, then Write Status
// Register (0x01) with 0, which clears SRWD and BP2-BP0. A chip whose SRWD
// is set while its W# pin is held low (the hardware protected mode) refuses
// the write; that is told apart from other refusals.
#ifndef BEXIL_SPI_FLASH_PROTECTION_H
#define BEXIL_SPI_FLASH_PROTECTION_H

#include <cstdint>

struct ChipDescription;
class ProgrammerSession;

struct UnprotectResult {
    enum Kind {
        UNPROTECTED,      // the bits were set and are now clear
        ALREADY_CLEAR,    // nothing was protected
        HARDWARE_LOCKED,  // SRWD set and the write refused: W# is held low
        REFUSED,          // the write did not take, for another reason
        NOT_FOUND,        // the identification is not the chip's (jedecId has it)
        NO_ANSWER,        // the box did not answer, or the supply did not come up
        OPEN_REFUSED,     // the box did not open
    };
    Kind kind = NO_ANSWER;
    uint8_t statusBefore = 0;
    uint8_t statusAfter = 0;
    uint32_t jedecId = 0;
};

// One box session on `chip`, an SPI flash of the catalogue.
UnprotectResult UnprotectSpiFlash(ProgrammerSession& session, const ChipDescription& chip);

#endif
