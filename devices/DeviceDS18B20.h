// The DS18B20 1-Wire thermometer on pin P: no memory, one action that logs
// the temperature.
#ifndef BEXIL_DEVICE_DS18B20_H
#define BEXIL_DEVICE_DS18B20_H

#include "Device.h"

class DeviceDS18B20 : public Device {
  public:
    DeviceDS18B20();
};

#endif
