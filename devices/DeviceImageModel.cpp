/*
 * Passes both image calls on to the owning device, which must outlive this model.
 */
#include "DeviceImageModel.h"

#include "Device.h"

DeviceImageModel::DeviceImageModel(const ChipDescription& description, Device& owner)
    : DeviceModel(description), device(owner) {}

void DeviceImageModel::TakeUserImage() {
    device.TakeUserImage();
}

void DeviceImageModel::ShowImage() {
    device.ShowImage();
}
