// A 24xx EEPROM on the box's I2C bus (SDA = D, SCL = C), every fact from its
// row: page writes that never cross a page, each followed by the bounded
// wait for its write cycle, and one sequential read of the whole memory from
// address 0, collected in blocks.
#ifndef BEXIL_I2C_EEPROM_SEQUENCE_H
#define BEXIL_I2C_EEPROM_SEQUENCE_H

#include "ChipSequence.h"

class I2CEepromSequence : public ChipSequence {
  public:
    bool WriteOpened(ProgrammerSession& session, DeviceModel& device) const override;
    bool ReadOpened(ProgrammerSession& session, DeviceModel& device,
                    std::vector<unsigned char>& target) const override;
};

#endif
