// An independent look at a thermometer's bus: sigrok decodes the trace of a
// DS18S20 read into the conversion, the Read ROM that names the chip and the
// eight scratchpad bytes with its counter.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "ChipOnBench.h"

namespace {
std::string Output(const std::string& command) {
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return output;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) output.append(buffer, n);
    return output;
}
}  // namespace

TEST(OneWireThermometerTrace, SigrokSeesConvertThenReadRomAndTheCounterBytes) {
    ChipOnBench box("[bench]\ntrace = trace.vcd\n[box 18B020]\nchip = DS18S20\ntemperature = -10.125\n");
    const ChipDescription* chip = ChipCatalogue::Find("DS18S20");
    ASSERT_NE(chip, nullptr);
    box.Attach(*chip);
    EXPECT_EQ(box.Run("Read").ending, "Temperature: -10.1 degrees C");
    box.library.Unload();
    // The ROM code is family 0x10, the box's serial 18B020 and the CRC, least
    // significant byte first; the scratchpad -10.125 degrees C as -10 degrees
    // (0xFFEC half degrees) less 0.25 plus (16 - 14) / 16.
    const std::string line = "onewire_network-1: ";
    EXPECT_EQ(Output("sigrok-cli -I vcd:downsample=1000 -i " + box.bench.File("trace.vcd") +
                     " -P onewire_link:owr=P,onewire_network -A onewire_network,onewire_link=warnings 2>&1"),
              line + "Reset/presence: true\n" + line + "ROM command: 0xcc 'Skip ROM'\n" + line +
                  "Data: 0x44\n" + line + "Reset/presence: true\n" + line + "ROM command: 0x33 'Read ROM'\n" +
                  line + "ROM: 0x8d005e0018b02010\n" + line + "Data: 0xbe\n" + line + "Data: 0xec\n" + line +
                  "Data: 0xff\n" + line + "Data: 0x4b\n" + line + "Data: 0x46\n" + line + "Data: 0xff\n" +
                  line + "Data: 0xff\n" + line + "Data: 0x0e\n" + line + "Data: 0x10\n");
}
