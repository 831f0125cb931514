// A 93xx Microwire EEPROM on the box's shift engine (CS = P, DI = D, CLK = C,
// DO = I), in the organisation and with the address bits its row and settings
// give: one write per word (or byte) after an erase/write enable, each
// waited for on READY/BUSY, and one read that streams the whole chip from
// address 0.
#ifndef BEXIL_MICROWIRE_EEPROM_SEQUENCE_H
#define BEXIL_MICROWIRE_EEPROM_SEQUENCE_H

#include "ChipSequence.h"

class MicrowireEepromSequence : public ChipSequence {
  public:
    bool WriteOpened(ProgrammerSession& session, DeviceModel& device) const override;
    bool ReadOpened(ProgrammerSession& session, DeviceModel& device,
                    std::vector<unsigned char>& target) const override;
};

#endif
