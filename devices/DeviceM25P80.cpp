/*
 * Builds the device from its catalogue description and finds its one setting after creation.
 */
#include "DeviceM25P80.h"

#include <wx/propgrid/props.h>

#include "ChipCatalogue.h"

DeviceM25P80::DeviceM25P80() : Device(ChipCatalogue::FlashM25P80()) {}

void DeviceM25P80::CreateSettings() {
    Device::CreateSettings();
    verifyAfterWrite = static_cast<wxBoolProperty*>(Setting("VerifyAfterWrite"));
}
