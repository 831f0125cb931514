// Reading a Boolean entry of the configuration file. The store writes 1 or 0;
// any other text, also one that a person typed by hand, gives the default,
// without the message box that the toolkit would show for it.
#ifndef BEXIL_CONFIG_BOOL_H
#define BEXIL_CONFIG_BOOL_H

#include <wx/string.h>

class wxConfigBase;

bool ReadConfigBool(const wxConfigBase* config, const wxString& key, bool defaultValue);

#endif
