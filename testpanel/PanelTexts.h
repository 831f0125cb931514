// Texts that the panel's handlers and procedures put into its labels.
#ifndef BEXIL_TESTPANEL_PANEL_TEXTS_H
#define BEXIL_TESTPANEL_PANEL_TEXTS_H

#include <cstdint>
#include <vector>

#include <wx/string.h>

// LabelAGet after ButtonAGet: the answer in hexadecimal, nothing when none waited.
wxString ReturnedValueText(uint32_t answer);
wxString NoReturnedValueText();

// LabelProgs: the count, then ", " and each serial number as six hex digits.
wxString ProgrammerListText(const std::vector<int32_t>& serialNumbers);

// ReadI2C: the low bytes of the first five answers, "FF,FF,00,12,34,...".
wxString I2CFirstBytesText(const uint32_t* answers);

// ReadFlash: the first seven answers' low bytes, bit-reversed, "03, 00, ..., ...".
wxString FlashFirstBytesText(const uint32_t* answers);

// 1Wire: the DS18B20 temperature register (low + 256 * high) in whole degrees,
// the fraction dropped towards zero.
wxString TemperatureText(uint32_t temperatureWord);

#endif
