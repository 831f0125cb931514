/*
 * Builds the device from its catalogue description and, after the base class has made the
 * settings, finds two by name.
 */
#include "Device24LC02.h"

#include <wx/propgrid/props.h>

#include "ChipCatalogue.h"

Device24LC02::Device24LC02() : Device(ChipCatalogue::Eeprom24LC02()) {}

void Device24LC02::CreateSettings() {
    Device::CreateSettings();
    supplyVoltage = static_cast<wxFloatProperty*>(Setting("SupplyVoltage"));
    verifyAfterWrite = static_cast<wxBoolProperty*>(Setting("VerifyAfterWrite"));
}
