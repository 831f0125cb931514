// An independent look at the bus: sigrok decodes the trace of one 24LC02
// Write (with its verifying read) into EEPROM operations.
#include <gtest/gtest.h>

#include "ChipOnBench.h"
#include "CommandOutput.h"
#include "Text.h"

// With nothing switched off, the Write programs all 256 bytes and then reads them back, so the
// trace must hold both halves.
TEST(Chip24LC02Trace, SigrokSeesPageWritesAndOneSequentialRead) {
    ChipOnBench box("[bench]\ntrace = trace.vcd\n[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n");
    box.Attach(ChipCatalogue::Eeprom24LC02());
    box.Editor() = Pattern(256, 13);
    box.Run("Write");
    // sigrok-cli reads the trace from disk, so the library is unloaded before the decoder starts.
    box.library.Unload();
    const std::string decoded =
        CommandOutput("sigrok-cli -I vcd -i " + box.bench.File("trace.vcd") +
                      " -P i2c:scl=C:sda=D,eeprom24xx:chip=microchip_24aa02uid -A eeprom24xx=ops 2>&1");

    const std::vector<unsigned char> bytes = Pattern(256, 13);
    auto hexBytes = [&](std::size_t from, std::size_t count) {
        std::string text;
        for (std::size_t i = from; i < from + count; ++i) text += StringFormat(" %02X", bytes[i]);
        return text;
    };
    std::string expected;
    // The 256 bytes make 32 pages of 8: page 3 starts at byte 24, printed as addr=18, and carries
    // bytes 24 to 31.
    for (std::size_t page = 0; page < 32; ++page)
        expected += StringFormat("eeprom24xx-1: Page write (addr=%02X, 8 bytes):", int(page * 8)) +
                    hexBytes(page * 8, 8) + "\n";
    expected += "eeprom24xx-1: Sequential random read (addr=00, 256 bytes):" + hexBytes(0, 256) + "\n";
    // The whole output is compared, stderr included, so an extra operation or a decoder message
    // fails the test too.
    EXPECT_EQ(decoded, expected);
}
