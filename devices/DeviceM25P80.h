// The M25P80 SPI serial flash, 1 MiB: S# = P, DQ0 = D, C = C, DQ1 = I. Read,
// Write (erasing and programming only what differs), Verify and Erase, with a
// verify-after-write setting. Four bit aliases show bytes of the image.
#ifndef BEXIL_DEVICE_M25P80_H
#define BEXIL_DEVICE_M25P80_H

#include "Device.h"

class wxBoolProperty;

class DeviceM25P80 : public Device {
  public:
    DeviceM25P80();
    void CreateSettings() override;

    wxBoolProperty* verifyAfterWrite = nullptr;
};

#endif
