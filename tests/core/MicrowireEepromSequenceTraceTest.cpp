// An independent look at the bus: sigrok decodes the trace of 93LC46B
// actions into Microwire EEPROM operations.
#include <gtest/gtest.h>

#include "ChipOnBench.h"
#include "CommandOutput.h"
#include "Text.h"

namespace {
std::string Decoded(ChipOnBench& box, const char* action) {
    box.Run(action);
    box.library.Unload();
    return CommandOutput(
        "sigrok-cli -I vcd:downsample=100 -i " + box.bench.File("trace.vcd") +
        " -P microwire:cs=P:sk=C:si=D:so=I,eeprom93xx:addresssize=6:wordsize=16 -A eeprom93xx 2>&1");
}

std::string Line(const std::string& text) {
    return "eeprom93xx-1: " + text + "\n";
}

// Word w of an image in the chip's layout, low byte first.
std::string DataLine(const std::vector<unsigned char>& chipImage, int w) {
    return Line(StringFormat("Data: 0x%04x", chipImage[2 * w] | chipImage[2 * w + 1] << 8));
}

const std::string bench = "[bench]\ntrace = trace.vcd\n[box 00A1B2]\nchip = 93LC46B\nimage = chip.bin\n";
}  // namespace

TEST(Chip93LC46BTrace, SigrokSeesOneReadOfAllWords) {
    ChipOnBench box(bench, Pattern(128, 14));
    box.Attach(ChipCatalogue::Eeprom93LC46B());
    std::string expected = Line("Read word") + Line("Address: 0x0000");
    for (int w = 0; w < 64; ++w) expected += DataLine(Pattern(128, 14), w);
    EXPECT_EQ(Decoded(box, "Read"), expected);
}

TEST(Chip93LC46BTrace, SigrokSeesWriteEnableAndSixtyFourWordWrites) {
    ChipOnBench box(bench, Pattern(128, 15));
    box.Attach(ChipCatalogue::Eeprom93LC46B());
    box.SetSetting("VerifyAfterWrite", false);
    box.Editor() = Pattern(128, 16);
    // The editor shows words high byte first: word w is editor bytes 2w, 2w + 1.
    std::vector<unsigned char> written = Pattern(128, 16);
    for (std::size_t i = 0; i < written.size(); i += 2) std::swap(written[i], written[i + 1]);
    std::string expected = Line("Write enable");
    for (int w = 0; w < 64; ++w)
        expected += Line("Write word") + Line(StringFormat("Address: 0x%04x", w)) + DataLine(written, w);
    EXPECT_EQ(Decoded(box, "Write"), expected);
    EXPECT_EQ(box.Chip(), written);
}
