// The values of a chip's settings, by setting name, starting at the chip's
// defaults. A front end puts the user's values in before an action.
#ifndef BEXIL_CHIP_SETTINGS_H
#define BEXIL_CHIP_SETTINGS_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ChipDescription.h"

class ChipSettings {
  public:
    explicit ChipSettings(const std::vector<SettingRow>& rows);

    const std::vector<SettingRow>& Rows() const { return *rows; }
    const SettingRow* Find(const std::string& name) const;

    // Volts times 1000, truncated; 3300 for a chip without this setting.
    int32_t Millivolts(const std::string& name) const;
    double Volts(const std::string& name) const;
    // The flag, or `absent` for a chip without it.
    bool Flag(const std::string& name, bool absent) const;

    void SetVolts(const std::string& name, double volts);
    void SetFlag(const std::string& name, bool value);

    // Whether the chip works at these volts (after truncation to millivolts).
    static bool InRange(const SettingRow& row, double volts);

  private:
    const std::vector<SettingRow>* rows;
    std::map<std::string, double> values;
};

#endif
