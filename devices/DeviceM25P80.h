// The M25P80 SPI serial flash, 1 MiB, read only: S# = P, DQ0 = D, C = C,
// DQ1 = I. Four bit aliases show bytes of the image.
#ifndef BEXIL_DEVICE_M25P80_H
#define BEXIL_DEVICE_M25P80_H

#include "Device.h"

class DeviceM25P80 : public Device {
  public:
    DeviceM25P80();
};

#endif
