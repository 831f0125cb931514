/*
 * Trims the text, drops one trailing V, reads a lone comma as the decimal point and leaves volts
 * untouched unless the number parses and is finite.
 */
#include "VoltageText.h"

#include <cmath>

bool ParseVolts(const wxString& text, double& volts) {
    wxString number = text;
    number.Trim(true).Trim(false);
    if (number.EndsWith("V") || number.EndsWith("v")) number.RemoveLast().Trim(true);
    // One comma and no point is a decimal comma.
    if (number.Freq(',') == 1 && number.Freq('.') == 0) number.Replace(",", ".");
    double value = 0;
    if (number.empty() || !number.ToCDouble(&value) || !std::isfinite(value)) return false;
    volts = value;
    return true;
}
