// The 93LC46B in its x16 organisation on the box's shift engine (CS = P,
// DI = D, CLK = C, DO = I): 64 word writes after an erase/write enable, and
// one read that streams all words from word 0.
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
