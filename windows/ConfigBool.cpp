/*
 * Reads the entry as a number and accepts 0 and 1; anything else gives the default.
 */
#include "ConfigBool.h"

#include <wx/confbase.h>

bool ReadConfigBool(const wxConfigBase* config, const wxString& key, bool defaultValue) {
    long value = 0;
    if (!config->Read(key, &value)) return defaultValue;
    if (value == 0) return false;
    if (value == 1) return true;
    return defaultValue;
}
