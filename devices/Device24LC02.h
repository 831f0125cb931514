// The 24LC02 I2C serial EEPROM: 256 bytes on SDA = D, SCL = C; Write, Read
// and Verify with a supply voltage and a verify-after-write setting.
#ifndef BEXIL_DEVICE_24LC02_H
#define BEXIL_DEVICE_24LC02_H

#include "Device.h"

class wxBoolProperty;
class wxFloatProperty;

class Device24LC02 : public Device {
  public:
    Device24LC02();
    void CreateSettings() override;

    wxFloatProperty* supplyVoltage = nullptr;
    wxBoolProperty* verifyAfterWrite = nullptr;
};

#endif
