// The M25P80 on the box's shift engine (S# = P, DQ0 = D, C = C, DQ1 = I).
// Every action first checks the chip's identification. Read takes the whole
// 1 MiB with READ DATA BYTES from address 0; Write erases only the 64 KiB
// sectors where a bit must go from 0 to 1 and programs only the 256-byte
// pages that differ; Erase is a bulk erase. Program and erase steps poll the
// status register and give up at the datasheet's maximum times.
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
