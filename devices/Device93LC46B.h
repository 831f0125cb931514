// The 93LC46B Microwire serial EEPROM in its x16 organisation: 64 words of
// 16 bits on CS = P, DI = D, CLK = C, DO = I.
#ifndef BEXIL_DEVICE_93LC46B_H
#define BEXIL_DEVICE_93LC46B_H

#include "Device.h"

class wxBoolProperty;
class wxFloatProperty;

class Device93LC46B : public Device {
  public:
    Device93LC46B() { actionColumns = 3; }
    wxString GetName() override;
    wxString GetDescription() override;
    wxString GetHint() override;
    int GetWordWidth(int m) override;
    int GetWordCount(int m) override;
    void CreateActions() override;
    void CreateSettings() override;

    void OnWrite();
    void OnRead();
    void OnVerify();

    // Reads the whole chip into data (intoData) or verifyData.
    int ReadChip(bool intoData);

    wxFloatProperty* supplyVoltageRead = nullptr;
    wxFloatProperty* supplyVoltageWrite = nullptr;
    wxBoolProperty* verifyAfterWrite = nullptr;

  private:
    // Pins idle, then chip select on: the start of every command.
    void SelectChip();
};

#endif
