// Which chip sits on the box, asked of the chip itself: an SPI flash by its
// identification (Read Identification, 0x9F), else a 1-Wire chip by the
// family code of its ROM (Read ROM, 0x33). Other chips cannot name
// themselves and are not found.
#ifndef BEXIL_CHIP_PROBE_H
#define BEXIL_CHIP_PROBE_H

#include <cstdint>
#include <string>

struct ChipDescription;
class ProgrammerSession;

struct ProbeResult {
    enum Kind {
        NOTHING,       // no chip answered either question
        SPI_FLASH,     // jedecId holds the flash's answer (0xMMTTCC)
        ONE_WIRE,      // familyCode holds the ROM's first byte
        OPEN_REFUSED,  // the box did not open (session.OpenAnswer())
    };
    Kind kind = NOTHING;
    uint32_t jedecId = 0;
    uint8_t familyCode = 0;
    // The catalogue's row for the answer; null when the answer is not in it.
    const ChipDescription* chip = nullptr;

    // "identification 20 20 14", "family code 0x28": the chip's raw answer.
    std::string AnswerText() const;
};

// One box session: opens the box, asks, and closes it.
ProbeResult ProbeChip(ProgrammerSession& session);

#endif
