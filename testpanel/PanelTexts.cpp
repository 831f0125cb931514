/*
 * Builds label texts from answer words and serial numbers. The functions keep no state and do not
 * check whether an answer is an error word; they format the bits they are given.
 */
#include "PanelTexts.h"

#include "PanelBits.h"

namespace {
// Callers must pass at least this many answers, since the loops below read them without a length.
constexpr int i2cShownBytes = 5;
constexpr int flashShownBytes = 7;
}  // namespace

wxString ReturnedValueText(uint32_t answer) {
    return wxString::Format("Returned value: %04X", answer);
}

wxString NoReturnedValueText() {
    return "Returned value: ";
}

wxString ProgrammerListText(const std::vector<int32_t>& serialNumbers) {
    wxString text = wxString::Format("%zu", serialNumbers.size());
    for (int32_t serialNumber : serialNumbers)
        text += wxString::Format(", %06X", static_cast<uint32_t>(serialNumber));
    return text;
}

wxString I2CFirstBytesText(const uint32_t* answers) {
    wxString text;
    for (int index = 0; index < i2cShownBytes; ++index)
        text += wxString::Format("%02X,", answers[index] & 0xFFu);
    return text + "...";
}

wxString FlashFirstBytesText(const uint32_t* answers) {
    wxString text;
    // The bytes arrive with their bit order mirrored: 0xC0 is shown as 03.
    for (int index = 0; index < flashShownBytes; ++index)
        text += wxString::Format("%02X, ", ReverseBits(static_cast<uint8_t>(answers[index] & 0xFFu)));
    return text + "...";
}

wxString TemperatureText(uint32_t temperatureWord) {
    uint32_t t = temperatureWord & 0xFFFFu;
    // Any of the top five bits marks a negative value. 0xFF5E has the magnitude 0x00A2, or 162
    // sixteenths, and shows as -10; 0x0191 is 401 sixteenths and shows as 25.
    if (t & 0xF800u) {
        // Negative: the magnitude is the two's complement, in sixteenths of a degree.
        t = ((~t + 1u) & 0xFFFFu) >> 4;
        // Values between -1 and 0 lose their whole magnitude in the shift; this avoids showing
        // "-0".
        if (t == 0) return "DS18B20, temperature: 0 degrees C";
        return wxString::Format("DS18B20, temperature: -%u degrees C", t);
    }
    return wxString::Format("DS18B20, temperature: %u degrees C", t >> 4);
}
