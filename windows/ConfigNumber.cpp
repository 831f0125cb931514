/*
 * Reads a number and clamps it, the default included; minimum must not exceed maximum, as
 * std::clamp requires.
 */
#include "ConfigNumber.h"

#include <algorithm>

#include <wx/confbase.h>

long ReadConfigNumber(const wxConfigBase* config, const wxString& key, long defaultValue, long minimum,
                      long maximum) {
    long value = defaultValue;
    if (!config->Read(key, &value)) value = defaultValue;
    return std::clamp(value, minimum, maximum);
}
