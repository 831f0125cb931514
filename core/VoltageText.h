// Volts as users type them: a decimal point or a decimal comma ("3,3"), an
// optional unit ("4.5 V").
#ifndef BEXIL_VOLTAGE_TEXT_H
#define BEXIL_VOLTAGE_TEXT_H

#include <string>

// False when the text is no finite number of volts.
bool ParseVolts(const std::string& text, double& volts);

#endif
