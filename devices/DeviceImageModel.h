// The device model behind a device of the application: when an action takes
// the user's image or has replaced it, it asks the device, whose memory
// editors hold what the user sees.
#ifndef BEXIL_DEVICE_IMAGE_MODEL_H
#define BEXIL_DEVICE_IMAGE_MODEL_H

#include "DeviceModel.h"

class Device;

class DeviceImageModel : public DeviceModel {
  public:
    DeviceImageModel(const ChipDescription& description, Device& device);

    void TakeUserImage() override;
    void ShowImage() override;

  private:
    Device& device;
};

#endif
