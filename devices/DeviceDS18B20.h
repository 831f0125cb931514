// The DS18B20 1-Wire thermometer on pin P: no memory, one action that logs
// the temperature.
#ifndef BEXIL_DEVICE_DS18B20_H
#define BEXIL_DEVICE_DS18B20_H

#include "Device.h"

class DeviceDS18B20 : public Device {
  public:
    DeviceDS18B20() { actionColumns = 1; }
    wxString GetName() override;
    wxString GetDescription() override;
    wxString GetHint() override;
    int GetMemoryCount() override;
    void CreateActions() override;

    void OnRead();

    // The scratchpad's temperature word as the log shows it, in degrees C.
    static float TemperatureFromRaw(uint8_t high, uint8_t low);
};

#endif
