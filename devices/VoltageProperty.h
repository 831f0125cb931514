// A supply voltage setting in volts. It reads a decimal comma as well as a
// point ("3,3" is 3.3 V), keeps whole millivolts as the box takes them
// ("4.9999" is 4.999 V) and takes only a voltage the chip works at; anything
// else is refused with a message naming the range, and the value stays.
#ifndef BEXIL_VOLTAGE_PROPERTY_H
#define BEXIL_VOLTAGE_PROPERTY_H

#include <cstdint>

#include <wx/propgrid/props.h>

class VoltageProperty : public wxFloatProperty {
  public:
    VoltageProperty(const wxString& label, const wxString& name, double volts, const wxString& chipName,
                    int32_t lowestMillivolts, int32_t highestMillivolts);

    // Text that is not a number of volts gives a null value, which
    // ValidateValue refuses with its message.
    bool StringToValue(wxVariant& variant, const wxString& text, int argFlags = 0) const override;
    bool ValidateValue(wxVariant& value, wxPGValidationInfo& validationInfo) const override;
    // No filter on the keys: a comma must reach StringToValue, and a typing
    // mistake is better answered with the message than silently dropped.
    wxValidator* DoGetValidator() const override { return nullptr; }

  private:
    wxString VoltsText(double volts) const;

    wxString chip;
    int32_t lowest;
    int32_t highest;
};

#endif
