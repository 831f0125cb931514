// An independent look at a large member's bus: sigrok decodes the trace of a
// 24LC256 write of 72 bytes from 0x1FC0, which must be one full 64-byte page
// and the first 8 bytes of the next, each after two address bytes, with no
// page boundary crossed.
#include <gtest/gtest.h>

#include <algorithm>

#include "ChipOnBench.h"
#include "CommandOutput.h"
#include "Text.h"

TEST(I2CEepromTrace, SigrokSeesTwoByteAddressesAndWholePagesOnA24LC256) {
    constexpr std::size_t size = 32768;
    constexpr std::size_t first = 0x1FC0;
    constexpr std::size_t count = 72;
    ChipOnBench box("[bench]\ntrace = trace.vcd\n[box 00A1B2]\nchip = 24LC256\nimage = chip.bin\n");
    const ChipDescription* chip = ChipCatalogue::Find("24LC256");
    ASSERT_NE(chip, nullptr);
    DeviceModel& device = box.Attach(*chip);
    box.SetSetting("VerifyAfterWrite", false);
    box.Editor() = Pattern(size, 6);
    device.covered.assign(size, false);
    for (std::size_t address = first; address < first + count; ++address) device.covered[address] = true;
    EXPECT_EQ(box.Run("Write").ending, "Write done.");
    box.library.Unload();

    const std::string decode = "sigrok-cli -I vcd -i " + box.bench.File("trace.vcd") +
                               " -P i2c:scl=C:sda=D,eeprom24xx:chip=onsemi_cat24c256 -A eeprom24xx=";
    const std::vector<unsigned char> bytes = Pattern(size, 6);
    auto hexBytes = [&](std::size_t from, std::size_t n) {
        std::string text;
        for (std::size_t i = from; i < from + n; ++i) text += StringFormat(" %02X", bytes[i]);
        return text;
    };
    EXPECT_EQ(CommandOutput(decode + "ops 2>&1"),
              "eeprom24xx-1: Page write (addr=1FC0, 64 bytes):" + hexBytes(0x1FC0, 64) + "\n" +
                  "eeprom24xx-1: Page write (addr=2000, 8 bytes):" + hexBytes(0x2000, 8) + "\n");
    const std::string warnings = CommandOutput(decode + "warnings 2>&1");
    EXPECT_EQ(warnings.find("page"), std::string::npos) << warnings;
    std::vector<unsigned char> image(size, 0xFF);
    std::copy_n(bytes.begin() + first, count, image.begin() + first);
    EXPECT_EQ(box.Chip(), image);
}
