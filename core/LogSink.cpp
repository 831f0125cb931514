/*
 * Stamps a text with the time of the call, not of display.
 */
#include "LogSink.h"

#include <wx/datetime.h>

wxString TimeStamped(const wxString& text) {
    return wxDateTime::Now().Format("%X") + " " + text;
}
