/*
 * Keeps one number per setting name, a flag as 0 or 1, seeded from the chip's rows; reading a name
 * without a value gives a fallback.
 */
#include "ChipSettings.h"

#include "OperationHelpers.h"

// Only a pointer to the rows is kept, so the vector must outlive this object.
ChipSettings::ChipSettings(const std::vector<SettingRow>& settingRows) : rows(&settingRows) {
    for (const SettingRow& row : settingRows) values[row.name] = row.defaultValue;
}

const SettingRow* ChipSettings::Find(const std::string& name) const {
    for (const SettingRow& row : *rows)
        if (name == row.name) return &row;
    return nullptr;
}

int32_t ChipSettings::Millivolts(const std::string& name) const {
    const auto value = values.find(name);
    return value == values.end() ? defaultSupplyMillivolts : VoltsToMillivolts(value->second);
}

double ChipSettings::Volts(const std::string& name) const {
    const auto value = values.find(name);
    return value == values.end() ? defaultSupplyMillivolts / 1000.0 : value->second;
}

bool ChipSettings::Flag(const std::string& name, bool absent) const {
    const auto value = values.find(name);
    return value == values.end() ? absent : value->second != 0;
}

// Stores without a range check, and adds a name that no row has.
void ChipSettings::SetVolts(const std::string& name, double volts) {
    values[name] = volts;
}

void ChipSettings::SetFlag(const std::string& name, bool value) {
    values[name] = value ? 1 : 0;
}

// Both limits are inclusive: with a highest of 5500, 5.5009 volts truncates to 5500 and passes.
bool ChipSettings::InRange(const SettingRow& row, double volts) {
    const int32_t millivolts = VoltsToMillivolts(volts);
    return millivolts >= row.lowestMillivolts && millivolts <= row.highestMillivolts;
}
