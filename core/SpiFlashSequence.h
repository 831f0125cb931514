// A 25-series SPI flash on the box's shift engine (S# = P, DQ0 = D, C = C,
// DQ1 = I), every chip fact from its row. Every action first checks the
// chip's identification. Read takes the whole chip with READ DATA BYTES from
// address 0; Write erases only the sectors where a bit must go from 0 to 1
// (by small sectors where the chip has them and that costs less time) and
// programs only the pages that differ; Erase is a bulk erase. Program and
// erase steps poll the status register and give up at the datasheet's
// maximum times.
#ifndef BEXIL_SPI_FLASH_SEQUENCE_H
#define BEXIL_SPI_FLASH_SEQUENCE_H

#include "ChipSequence.h"

class SpiFlashSequence : public ChipSequence {
  public:
    bool WriteOpened(ProgrammerSession& session, DeviceModel& device) const override;
    bool ReadOpened(ProgrammerSession& session, DeviceModel& device,
                    std::vector<unsigned char>& target) const override;
    bool EraseOpened(ProgrammerSession& session, DeviceModel& device) const override;
    // Each program and erase step is confirmed by the chip's status: a write
    // that failed has left nothing worth reading back.
};

#endif
