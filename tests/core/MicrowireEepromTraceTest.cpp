// An independent look at a larger member's bus: sigrok decodes the trace of a
// 93LC66C wired and set for bytes (nine address bits) into Microwire EEPROM
// operations: a write of four bytes, two of them above 0xFF, and the
// read of all 512 bytes.
#include <gtest/gtest.h>

#include "ChipOnBench.h"
#include "CommandOutput.h"
#include "MicrowireEepromFamily.h"
#include "Text.h"

namespace {
constexpr std::size_t size = 512;

// The decoder's annotations. Its version 0.5.3 fails on its binary output of
// an address above 0xFF right after annotating the address, and reports that
// on the side: of such a write the address is its judgement, the chip image
// the data's.
std::string Decoded(ChipOnBench& box, const char* action) {
    box.Run(action);
    box.library.Unload();
    const std::string output = CommandOutput(
        "sigrok-cli -I vcd:downsample=100 -i " + box.bench.File("trace.vcd") +
        " -P microwire:cs=P:sk=C:si=D:so=I,eeprom93xx:addresssize=9:wordsize=8 -A eeprom93xx 2>/dev/null");
    std::string annotations;
    for (std::size_t start = 0, end; start < output.size(); start = end + 1) {
        end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(start, end - start);
        if (line.rfind("eeprom93xx-1: ", 0) == 0) annotations += line + "\n";
    }
    return annotations;
}

std::string Line(const std::string& text) {
    return "eeprom93xx-1: " + text + "\n";
}

std::string DataLine(unsigned char byte) {
    return Line(StringFormat("Data: 0x%04x", byte));
}

// The 93LC66C's model, set for bytes (ORG low).
DeviceModel& AttachSetForBytes(ChipOnBench& box, const ChipDescription& chip) {
    DeviceModel& device = box.Attach(chip);
    box.SetSetting(MicrowireEepromFamily::organisationSetting, false);
    return device;
}

const std::string bench =
    "[bench]\ntrace = trace.vcd\n[box 00A1B2]\nchip = 93LC66C\norg = 8\nimage = chip.bin\n";
}  // namespace

TEST(MicrowireEepromTrace, SigrokSeesNineAddressBitsInAByteWrite) {
    const ChipDescription* chip = ChipCatalogue::Find("93LC66C");
    ASSERT_NE(chip, nullptr);
    ChipOnBench box(bench, Pattern(size, 20));
    DeviceModel& device = AttachSetForBytes(box, *chip);
    box.SetSetting("VerifyAfterWrite", false);
    box.Editor() = Pattern(size, 21);
    const std::vector<std::size_t> addresses = {0x000, 0x0FF, 0x100, 0x1FF};
    device.covered.assign(size, false);
    for (const std::size_t address : addresses) device.covered[address] = true;
    std::string expected = Line("Write enable");
    std::vector<unsigned char> written = Pattern(size, 20);
    for (const std::size_t address : addresses) {
        expected += Line("Write word") + Line(StringFormat("Address: 0x%04x", int(address)));
        if (address <= 0xFF) expected += DataLine(Pattern(size, 21)[address]);
        written[address] = Pattern(size, 21)[address];
    }
    EXPECT_EQ(Decoded(box, "Write"), expected);
    EXPECT_EQ(box.Chip(), written);
}

TEST(MicrowireEepromTrace, SigrokSeesOneReadOfAllBytes) {
    const ChipDescription* chip = ChipCatalogue::Find("93LC66C");
    ASSERT_NE(chip, nullptr);
    ChipOnBench box(bench, Pattern(size, 22));
    AttachSetForBytes(box, *chip);
    std::string expected = Line("Read word") + Line("Address: 0x0000");
    for (const unsigned char byte : Pattern(size, 22)) expected += DataLine(byte);
    EXPECT_EQ(Decoded(box, "Read"), expected);
    EXPECT_EQ(box.Editor(), Pattern(size, 22));
}
