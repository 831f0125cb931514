// ActionReport as one line of JSON (bexil --json) and back again (a gang
// reading its workers).
#ifndef BEXIL_JSON_RESULT_H
#define BEXIL_JSON_RESULT_H

#include <string>

#include "ActionReport.h"

// One JSON object without a line end.
std::string JsonLine(const ActionReport& report);
// False when the line is not an object JsonLine wrote.
bool ParseJsonLine(const std::string& line, ActionReport& report);

#endif
