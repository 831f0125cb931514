/*
 * Builds the device from its catalogue description and, after the base class has made the
 * settings, keeps pointers to three, found by name.
 */
#include "Device93LC46B.h"

#include <wx/propgrid/props.h>

#include "ChipCatalogue.h"

Device93LC46B::Device93LC46B() : Device(ChipCatalogue::Eeprom93LC46B()) {}

void Device93LC46B::CreateSettings() {
    Device::CreateSettings();
    supplyVoltageRead = static_cast<wxFloatProperty*>(Setting("SupplyVoltageRead"));
    supplyVoltageWrite = static_cast<wxFloatProperty*>(Setting("SupplyVoltageWrite"));
    verifyAfterWrite = static_cast<wxBoolProperty*>(Setting("VerifyAfterWrite"));
}
