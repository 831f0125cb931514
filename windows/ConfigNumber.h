// Reading a number of the configuration file within the range it means
// something in: a value a person typed, or one of another version, never
// reaches the windows out of range (a status field of -2147483648 pixels).
#ifndef BEXIL_CONFIG_NUMBER_H
#define BEXIL_CONFIG_NUMBER_H

#include <wx/string.h>

class wxConfigBase;

// The stored number clamped to [minimum, maximum]; the default when there is
// none or it is no number.
long ReadConfigNumber(const wxConfigBase* config, const wxString& key, long defaultValue, long minimum,
                      long maximum);

#endif
