/*
 * Hands the catalogue's description to Device, which does all the rest.
 */
#include "DeviceDS18B20.h"

#include "ChipCatalogue.h"

DeviceDS18B20::DeviceDS18B20() : Device(ChipCatalogue::ThermometerDS18B20()) {}
