// The 24LC02 on the box's I2C bus (SDA = D, SCL = C): 256 bytes written in
// 8-byte pages and read in one sequential read from address 0.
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
