#include "DeviceM25P80.h"

namespace {
constexpr int chipSize = 1048576;
}

wxString DeviceM25P80::GetName() {
    return "M25P80";
}
wxString DeviceM25P80::GetDescription() {
    return "SPI serial FLASH 8 Mbit";
}

wxString DeviceM25P80::GetHint() {
    return "Device pinout (SO8/VFQFPN package):\n"
           "1 ... S#\n"
           "2 ... DQ1\n"
           "3 ... W#\n"
           "4 ... VSS\n"
           "5 ... DQ0\n"
           "6 ... C\n"
           "7 ... HOLD#\n"
           "8 ... VCC\n"
           "\n"
           "Connection to BEXIL:\n"
           "S#     <-> P\n"
           "VCC    <-> VDD\n"
           "VSS    <-> GND\n"
           "DQ0    <-> D\n"
           "C      <-> C\n"
           "DQ1    <-> I\n"
           "W#     <-> VDD\n"
           "HOLD#  <-> VDD\n";
}

int DeviceM25P80::GetWordCount(int) {
    return chipSize;
}

void DeviceM25P80::CreateActions() {
    AddAction("Read", "&Read\tF6", [this] { OnRead(); });
}

void DeviceM25P80::CreateBitAliases() {
    AddBitAlias(0, 0, 0, 8, "first byte");
    AddBitAlias(0, 1, 0, 8, "second byte");
    AddBitAlias(0, 2, 7, 1, "bit 7 of third byte");
    AddBitAlias(0, GetWordCount(0) - 1, 0, 8, "last byte");
}

// The SPI read comes with its own change.
void DeviceM25P80::OnRead() {}
