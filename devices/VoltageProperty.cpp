#include "VoltageProperty.h"

#include <wx/propgrid/propgrid.h>

#include "OperationHelpers.h"
#include "VoltageText.h"

VoltageProperty::VoltageProperty(const wxString& label, const wxString& name, double volts,
                                 const wxString& chipName, int32_t lowestMillivolts,
                                 int32_t highestMillivolts)
    : wxFloatProperty(label, name, volts),
      chip(chipName),
      lowest(lowestMillivolts),
      highest(highestMillivolts) {}

bool VoltageProperty::StringToValue(wxVariant& variant, const wxString& text, int) const {
    double volts = 0;
    if (!ParseVolts(text.utf8_string(), volts)) {
        variant.MakeNull();
        return true;
    }
    // Also the same value counts as a change: after a refused text it is the
    // user's way back, and it must clear the refusal. The value is what the
    // box is given: whole millivolts, so the cell shows what an action uses.
    variant = VoltsToMillivolts(volts) / 1000.0;
    return true;
}

bool VoltageProperty::ValidateValue(wxVariant& value, wxPGValidationInfo& validationInfo) const {
    const wxString range = wxString::Format("the %s works from %s V to %s V", chip,
                                            VoltsText(lowest / 1000.0), VoltsText(highest / 1000.0));
    const wxString keeps = wxString::Format("The setting keeps %s V.", VoltsText(GetValue().GetDouble()));
    if (value.IsNull() || value.GetType() != "double") {
        validationInfo.SetFailureMessage(wxString::Format(
            "%s: enter a number of volts, for example 3.3 (%s). %s", GetLabel(), range, keeps));
        return false;
    }
    const int32_t millivolts = VoltsToMillivolts(value.GetDouble());
    if (millivolts < lowest || millivolts > highest) {
        validationInfo.SetFailureMessage(wxString::Format("%s: %s V is out of range (%s). %s", GetLabel(),
                                                          VoltsText(value.GetDouble()), range, keeps));
        return false;
    }
    return true;
}

wxString VoltageProperty::VoltsText(double volts) const {
    wxVariant value(volts);
    return ValueToString(value);
}
