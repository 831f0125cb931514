#include "Device93LC46B.h"

#include <wx/propgrid/props.h>

wxString Device93LC46B::GetName() {
    return "93LC46B";
}
wxString Device93LC46B::GetDescription() {
    return "1kbit Microwire Compatible Serial EEPROM (x16)";
}

wxString Device93LC46B::GetHint() {
    return "Device pinout (PDIP/SOIC/TSSOP/MSOP package):\n"
           "1 ... CS\n"
           "2 ... CLK\n"
           "3 ... DI\n"
           "4 ... DO\n"
           "5 ... VSS\n"
           "6 ... NC\n"
           "7 ... NC\n"
           "8 ... VCC\n"
           "\n"
           "Connection to BEXIL:\n"
           "CS     <-> P\n"
           "VCC    <-> VDD\n"
           "VSS    <-> GND\n"
           "DI     <-> D\n"
           "CLK    <-> C\n"
           "DO     <-> I\n";
}

int Device93LC46B::GetWordWidth(int) {
    return 2;
}
int Device93LC46B::GetWordCount(int) {
    return 64;
}

void Device93LC46B::CreateActions() {
    AddAction("Write", "&Write\tF5", [this] { OnWrite(); });
    AddAction("Read", "&Read\tF6", [this] { OnRead(); });
    AddAction("Verify", "&Verify\tF7", [this] { OnVerify(); });
}

void Device93LC46B::CreateSettings() {
    supplyVoltageRead = new wxFloatProperty("Supply Voltage Read", "SupplyVoltageRead", 3.3);
    settings.push_back(supplyVoltageRead);
    supplyVoltageWrite = new wxFloatProperty("Supply Voltage Write", "SupplyVoltageWrite", 3.3);
    settings.push_back(supplyVoltageWrite);
    verifyAfterWrite = new wxBoolProperty("Verify After Write", "VerifyAfterWrite", true);
    settings.push_back(verifyAfterWrite);
}

// The Microwire sequences come with their own change.
void Device93LC46B::OnWrite() {}
void Device93LC46B::OnRead() {}
void Device93LC46B::OnVerify() {}
