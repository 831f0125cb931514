// The device model without windows: the chips' rows, the file image of word
// slots, bit alias texts, settings and the volts users type.
#include <gtest/gtest.h>

#include <cmath>

#include "ChipCatalogue.h"
#include "DeviceModel.h"
#include "ImageFiles.h"
#include "VoltageText.h"

namespace {
// Memory 0: four 1-byte words; memory 1: three 16-bit words.
const ChipDescription twoMemories = {"Two", "", "", {{1, 4}, {2, 3}}, {}, {}, {}, nullptr};
}  // namespace

// These tests build a DeviceModel from a chip description and check what it keeps and gives back,
// with no box involved. The image holds every word in a slot of two bytes, low byte first,
// whatever the word's width, while a file holds only the bytes the words use. Most of the expected
// values follow from converting between those two layouts. AllocateImage comes before each use of
// the data, because the tests then index it directly. The remaining tests cover names, settings
// and typed volts, which need no image.
TEST(CoreDeviceModel, ChipsAreFoundByNameInAnyCase) {
    EXPECT_EQ(ChipCatalogue::Find("24lc02"), &ChipCatalogue::Eeprom24LC02());
    EXPECT_EQ(ChipCatalogue::Find("m25P80"), &ChipCatalogue::FlashM25P80());
    EXPECT_EQ(ChipCatalogue::Find("DS18B20"), &ChipCatalogue::ThermometerDS18B20());
    EXPECT_EQ(ChipCatalogue::Find("24LC02 "), nullptr);
    EXPECT_EQ(ChipCatalogue::Find("Device"), nullptr);
    // The lists are compared whole, so the order of the chips counts as well as their names.
    std::vector<std::string> names;
    for (const ChipDescription* chip : ChipCatalogue::Chips()) names.push_back(chip->name);
    EXPECT_EQ(names, (std::vector<std::string>{"24LC02", "93LC46B", "M25P80", "DS18B20"}));
}

TEST(CoreDeviceModel, FileImageLeavesOutTheUnusedBytesOfTheSlots) {
    DeviceModel device(twoMemories);
    device.AllocateImage();
    ASSERT_EQ(device.data.size(), 16u);
    // The offset counts word slots, not bytes: memory 1 starts at slot 4, which is byte 8 of the
    // image.
    EXPECT_EQ(device.GetMemoryOffset(1), 4);
    EXPECT_EQ(device.GetMemoryName(1), "Memory 1");
    const std::vector<unsigned char> file = {1, 2, 3, 4, 0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A};
    EXPECT_TRUE(device.PlaceFileImage(file, file.size()));
    // The words of memory 0 each get a zero high byte, and those of memory 1 keep the file's two
    // bytes in order. The seven words take 14 bytes, and the last two of the 16 stay zero.
    EXPECT_EQ(device.data,
              (std::vector<unsigned char>{1, 0, 2, 0, 3, 0, 4, 0, 0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0, 0}));
    EXPECT_EQ(device.FileImage(), file);
    // The first record has a count of 04, address 0000 and type 00, and its data starts 01 02 with
    // no zero between, so the slots' unused bytes stay out of this format too.
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(ImageFileBytes(device, ImageFormat::IntelHex).data()), 14),
        ":0400000001020");

    // Only whole words: seven bytes fill memory 0 and one word of memory 1.
    device.ClearData();
    // The seventh byte, 0x78, is only half of a word and is dropped. The result is false although
    // six bytes were placed, so a false result does not mean an untouched image.
    EXPECT_FALSE(device.PlaceFileImage(file, 7));
    EXPECT_EQ(device.FileImage(), (std::vector<unsigned char>{1, 2, 3, 4, 0x34, 0x12, 0, 0, 0, 0}));
}

// One rule for both front ends: the programmer's dialogs and bexil.
TEST(CoreDeviceModel, AFilesNameDecidesItsFormat) {
    // Only the last extension of the last path part counts, in any case: a directory called
    // dir.hex decides nothing, and e1.hex.txt is as unknown as e1.txt.
    const struct {
        const char* path;
        std::optional<ImageFormat> byName;
    } names[] = {{"e1.hex", ImageFormat::IntelHex},
                 {"E1.HEX", ImageFormat::IntelHex},
                 {"dir.bin/e1.ihex", ImageFormat::IntelHex},
                 {"e1.IHX", ImageFormat::IntelHex},
                 {"e1.bin", ImageFormat::Binary},
                 {"E1.Bin", ImageFormat::Binary},
                 {"e1", std::nullopt},
                 {"dir.hex/e1", std::nullopt},
                 {"e1.txt", std::nullopt},
                 {"e1.hex.txt", std::nullopt},
                 {"e1.srec", ImageFormat::SRecord},
                 {"e1.MOT", ImageFormat::SRecord},
                 {"e1.s19", ImageFormat::SRecordS19},
                 {"dir.s37/e1.S28", ImageFormat::SRecordS28},
                 {"e1.s37", ImageFormat::SRecordS37},
                 {"e1.s", std::nullopt},
                 {"e1.s38", std::nullopt}};
    for (const auto& n : names) {
        EXPECT_EQ(FormatOfName(n.path), n.byName) << n.path;
        // FormatOfName admits that it does not know, while FormatOfPath always settles on a format
        // and takes binary for an unknown name.
        EXPECT_EQ(FormatOfPath(n.path), n.byName.value_or(ImageFormat::Binary)) << n.path;
    }
}

// The extension chooses the data records; a chip too large for them gets the
// narrowest that hold it. The header names the chip.
TEST(CoreDeviceModel, AnSRecordFilesExtensionChoosesItsAddresses) {
    // In the header S009000032344C4330329F, 09 counts the bytes that follow, 0000 is the address,
    // the next six bytes spell 24LC02 and 9F is the checksum. The data records carry 16 bytes
    // each: S113 counts 2 address bytes, 16 data bytes and 1 checksum, and S214 and S315 have one
    // and two address bytes more. S1 addresses end at 0xFFFF, too low for the M25P80, so its .s19
    // file gets S2 records.
    const struct {
        const ChipDescription& chip;
        const char* name;
        const char* header;
        const char* firstData;
        const char* termination;
    } cases[] = {
        {ChipCatalogue::Eeprom24LC02(), "a.s19", "S009000032344C4330329F", "S1130000", "S9030000FC"},
        {ChipCatalogue::Eeprom24LC02(), "a.s28", "S009000032344C4330329F", "S214000000", "S804000000FB"},
        {ChipCatalogue::Eeprom24LC02(), "a.s37", "S009000032344C4330329F", "S31500000000", "S70500000000FA"},
        {ChipCatalogue::Eeprom24LC02(), "a.srec", "S009000032344C4330329F", "S1130000", "S9030000FC"},
        {ChipCatalogue::Eeprom24LC02(), "a.mot", "S009000032344C4330329F", "S1130000", "S9030000FC"},
        {ChipCatalogue::FlashM25P80(), "a.srec", "S00900004D32355038308A", "S214000000", "S804000000FB"},
        {ChipCatalogue::FlashM25P80(), "a.s19", "S00900004D32355038308A", "S214000000", "S804000000FB"},
        {ChipCatalogue::FlashM25P80(), "a.s37", "S00900004D32355038308A", "S31500000000", "S70500000000FA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chip.name) + " " + c.name);
        DeviceModel device(c.chip);
        device.AllocateImage();
        const std::vector<unsigned char> bytes = ImageFileBytes(device, FormatOfPath(c.name));
        const std::string text(bytes.begin(), bytes.end());
        const std::string termination = std::string(c.termination) + "\r\n";
        // The header is 22 characters and the line end 2. This holds because both chip names have
        // six letters; a chip with a longer or shorter name needs another length here and below.
        EXPECT_EQ(text.substr(0, 24), std::string(c.header) + "\r\n");
        EXPECT_EQ(text.substr(24, std::string(c.firstData).size()), c.firstData);
        // The subtraction below is unsigned: on a shorter text it would wrap round and substr
        // would throw.
        ASSERT_GT(text.size(), termination.size());
        EXPECT_EQ(text.substr(text.size() - termination.size()), termination);
    }
}

TEST(CoreDeviceModel, BitAliasesReadAndTakeHexadecimalText) {
    DeviceModel device(twoMemories);
    device.AllocateImage();
    EXPECT_FALSE(device.AddBitAliasRow(1, 2, 15, 2));  // past the memory's last bit
    EXPECT_FALSE(device.AddBitAliasRow(2, 0, 0, 1));
    // Rows that were refused take no number, so this one is row 0 and the next is row 1.
    ASSERT_TRUE(device.AddBitAliasRow(1, 0, 12, 8));  // bits 12 to 15 of word 0, 0 to 3 of word 1
    ASSERT_TRUE(device.AddBitAliasRow(0, 1, 0, 8));
    device.data[8] = 0x34;
    device.data[9] = 0x12;
    device.data[10] = 0x78;
    device.data[11] = 0x56;
    // Word 0 is 0x1234 and word 1 is 0x5678. The alias's low four bits are bits 12 to 15 of word
    // 0, which is 1, and its high four are bits 0 to 3 of word 1, which is 8.
    EXPECT_EQ(device.BitAliasText(0), "81");
    // The C goes to the top of word 0, making 0xC234, and the 5 to the bottom of word 1, making
    // 0x5675. The other bits of both words must stay as they were.
    device.ApplyBitAliasText(0, "5c");
    EXPECT_EQ(device.data[9], 0xC2);
    EXPECT_EQ(device.data[10], 0x75);
    // Text too long for the row keeps its lowest bits, so 1FF gives 0xFF. 3G5 gives 0x05 and not
    // 0x35, so a wrong letter is not simply skipped. Empty text clears the row.
    const std::vector<std::pair<const char*, unsigned char>> typed = {
        {"a5", 0xA5}, {"1FF", 0xFF}, {"3G5", 0x05}, {"", 0x00}};
    for (const auto& [text, byte] : typed) {
        device.ApplyBitAliasText(1, text);
        EXPECT_EQ(device.data[2], byte) << text;
    }
    EXPECT_EQ(device.BitAliasText(1), "00");
}

TEST(CoreDeviceModel, SettingsStartAtTheChipsDefaultsAndKnowItsRange) {
    DeviceModel eeprom(ChipCatalogue::Eeprom93LC46B());
    EXPECT_EQ(eeprom.settingValues.Millivolts("SupplyVoltageRead"), 3300);
    // False is passed in so that the true can only come from the chip's own setting.
    EXPECT_TRUE(eeprom.settingValues.Flag("VerifyAfterWrite", false));
    EXPECT_EQ(eeprom.settingValues.Millivolts("SupplyVoltage"), 3300);  // not the 93LC46B's: the default
    eeprom.settingValues.SetVolts("SupplyVoltageWrite", 4.9999);
    // Volts are cut to whole millivolts, not rounded, which would give 5000.
    EXPECT_EQ(eeprom.settingValues.Millivolts("SupplyVoltageWrite"), 4999);
    const SettingRow* row = eeprom.settingValues.Find("SupplyVoltageWrite");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(ChipSettings::InRange(*row, 2.5));
    // The range follows the same cut: 5.5009 V counts as 5500 mV and is still inside, while 2.4999
    // V counts as 2499 mV and is outside.
    EXPECT_TRUE(ChipSettings::InRange(*row, 5.5009));
    EXPECT_FALSE(ChipSettings::InRange(*row, 2.4999));
    // Every ordering comparison with NaN is false, so a check written as "below the lowest or
    // above the highest" would let it through.
    EXPECT_FALSE(ChipSettings::InRange(*row, std::nan("")));
    DeviceModel flash(ChipCatalogue::FlashM25P80());
    // Find tells a missing setting by null, whereas Millivolts above answered with a default for
    // one.
    EXPECT_EQ(flash.settingValues.Find("SupplyVoltage"), nullptr);
    EXPECT_TRUE(flash.settingValues.Flag("VerifyAfterWrite", true));
}

TEST(CoreDeviceModel, VoltsAsUsersTypeThem) {
    // Comma and point both serve as the decimal sign, and spaces and one V in either case may
    // surround the number. A negative value is still parsed: judging the range is not the parser's
    // task.
    const std::vector<std::pair<const char*, double>> read = {
        {"3,3", 3.3}, {"3.3", 3.3}, {" 4,5 V ", 4.5}, {"5v", 5}, {"-3.3", -3.3}};
    for (const auto& [text, volts] : read) {
        double value = 0;
        EXPECT_TRUE(ParseVolts(text, value)) << text;
        EXPECT_DOUBLE_EQ(value, volts) << text;
    }
    // Two separators are refused even where they could be read as thousands and decimals. The
    // words inf and nan are refused too, though the standard C conversion accepts them.
    for (const char* text : {"", "abc", "3,3,3", "1,234.5", "3.3.3", "inf", "nan", "3.3 volts"}) {
        double value = 7;
        EXPECT_FALSE(ParseVolts(text, value)) << text;
        // A refused text must leave the caller's value alone, hence the 7 put there beforehand.
        EXPECT_EQ(value, 7) << text;
    }
}
