// The M25P80 on the box's shift engine (S# = P, DQ0 = D, C = C, DQ1 = I):
// the whole 1 MiB read with READ DATA BYTES from address 0.
#ifndef BEXIL_SPI_FLASH_SEQUENCE_H
#define BEXIL_SPI_FLASH_SEQUENCE_H

#include "ChipSequence.h"

class SpiFlashSequence : public ChipSequence {
  public:
    bool ReadOpened(ProgrammerSession& session, DeviceModel& device,
                    std::vector<unsigned char>& target) const override;
};

#endif
