#include "DeviceM25P80.h"

#include "ChipCatalogue.h"

DeviceM25P80::DeviceM25P80() : Device(ChipCatalogue::FlashM25P80()) {}
