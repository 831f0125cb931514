// The 93LC46B Microwire serial EEPROM in its x16 organisation: 64 words of
// 16 bits on CS = P, DI = D, CLK = C, DO = I.
#ifndef BEXIL_DEVICE_93LC46B_H
#define BEXIL_DEVICE_93LC46B_H

#include "Device.h"

class wxBoolProperty;
class wxFloatProperty;

class Device93LC46B : public Device {
  public:
    Device93LC46B();
    void CreateSettings() override;

    wxFloatProperty* supplyVoltageRead = nullptr;
    wxFloatProperty* supplyVoltageWrite = nullptr;
    wxBoolProperty* verifyAfterWrite = nullptr;
};

#endif
