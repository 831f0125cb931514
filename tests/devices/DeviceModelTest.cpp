// The device model without the box: what the chips publish, memory offsets,
// bit aliases on a device of the test's own, the bit order and voltage helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "Device24LC02.h"
#include "Device93LC46B.h"
#include "DeviceDS18B20.h"
#include "DeviceM25P80.h"
#include "OperationHelpers.h"

namespace {
// Memory 0: four 1-byte words; memory 1: three 16-bit words.
const ChipDescription twoMemoryChip = {"Device", "", "", {{1, 4}, {2, 3}}, {}, {}, {}, nullptr};

// The two memories differ in both word count and word width, so a mix-up of memory index, word
// index or width shows up as a wrong offset. Each word of the image gets a slot as wide as the
// widest word, and each memory as many slots as the longest one: 2 memories x 4 slots x 2 bytes =
// 16 bytes.
class TwoMemoryDevice : public Device {
  public:
    TwoMemoryDevice() : Device(twoMemoryChip) {}
    // The slot is a place in the padded image, not the packed offset of GetMemoryOffset. Memory 1
    // starts at byte 8 here, but at 4 there.
    std::size_t Slot(int m, int w) const { return Model().SlotOffset(m, w); }
};

// Properties that no grid took over belong to the test.
void DeleteProperties(Device& device) {
    for (wxPGProperty* property : device.bitAliasProperties) delete property;
    for (wxPGProperty* property : device.settings) delete property;
    // The lists are emptied because the device outlives this call and would otherwise keep
    // dangling pointers.
    device.bitAliasProperties.clear();
    device.settings.clear();
}

// Splits at newlines. A final newline adds no empty last line, so "a\nb\n" and "a\nb" both give
// two lines, while an empty line in the middle is kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // Without a further newline, find returns npos, and min turns it into the text's size.
        // Left as npos, end + 1 would wrap to 0 and the loop would start over for ever.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
}  // namespace

TEST(DeviceModel, DefaultsOfTheBaseDevice) {
    Device device;
    EXPECT_EQ(device.Model().GetName(), "Device");
    EXPECT_EQ(device.Model().GetDescription(), "");
    EXPECT_EQ(device.Model().GetHint(), "");
    EXPECT_EQ(device.Model().GetMemoryCount(), 1);
    EXPECT_EQ(device.Model().GetWordWidth(0), 1);
    EXPECT_EQ(device.Model().GetWordCount(0), 16);
    EXPECT_EQ(device.Model().GetMemoryName(0), "Data");
    EXPECT_EQ(device.actionColumns, 2);
    // Constructing a device does not allocate the image. Tests that touch its bytes have to call
    // AllocateImage first.
    EXPECT_TRUE(device.Model().data.empty());
    EXPECT_EQ(device.logWindow, nullptr);
}

// Offsets count the packed bytes of the memories before the index: 4 x 1 = 4 for memory 1, then 4
// + 3 x 2 = 10. An index equal to the memory count is allowed and gives the total size, as with
// the 64 x 2 = 128 bytes of the 93LC46B.
TEST(DeviceModel, MemoryOffsetsAndNames) {
    TwoMemoryDevice twoMemories;
    EXPECT_EQ(twoMemories.Model().GetMemoryOffset(0), 0);
    EXPECT_EQ(twoMemories.Model().GetMemoryOffset(1), 4);
    EXPECT_EQ(twoMemories.Model().GetMemoryOffset(2), 10);
    EXPECT_EQ(twoMemories.Model().GetMemoryName(0), "Memory 0");
    EXPECT_EQ(twoMemories.Model().GetMemoryName(1), "Memory 1");
    Device93LC46B eeprom;
    EXPECT_EQ(eeprom.Model().GetMemoryOffset(0), 0);
    EXPECT_EQ(eeprom.Model().GetMemoryOffset(1), 128);
}

TEST(DeviceModel, ChipsPublishTheirTables) {
    // What is expected of one chip. The device is held by shared_ptr because a vector filled from
    // a braced list copies its elements, which a unique_ptr would not allow.
    struct Published {
        std::shared_ptr<Device> device;
        const char* name;
        const char* description;
        // The width and the word count are those of memory 0; columns is the number of button
        // columns.
        int memories, width, words, columns;
        // Both lists run in the order of the actions. In a menu label, & marks the mnemonic and
        // the text after the tab is the shortcut key.
        std::vector<const char*> buttons, menus;
        // Name, label and default value of each setting, in the order in which CreateSettings adds
        // them.
        std::vector<std::tuple<const char*, const char*, wxVariant>> settings;
        std::size_t bitAliases;
        std::size_t hintLines;
        const char* lastHintLine;
    };
    const std::vector<Published> chips = {
        {std::make_shared<Device24LC02>(),
         "24LC02",
         "I2C serial EEPROM 2048 bits (x8)",
         1,
         1,
         256,
         3,
         {"Write", "Read", "Verify"},
         {"&Write\tF5", "&Read\tF6", "&Verify\tF7"},
         {{"SupplyVoltage", "Supply Voltage", wxVariant(3.3)},
          {"VerifyAfterWrite", "Verify After Write", wxVariant(true)}},
         0,
         15,
         "VDD    <-> VDD"},
        {std::make_shared<Device93LC46B>(),
         "93LC46B",
         "1kbit Microwire Compatible Serial EEPROM (x16)",
         1,
         2,
         64,
         3,
         {"Write", "Read", "Verify"},
         {"&Write\tF5", "&Read\tF6", "&Verify\tF7"},
         {{"SupplyVoltageRead", "Supply Voltage Read", wxVariant(3.3)},
          {"SupplyVoltageWrite", "Supply Voltage Write", wxVariant(3.3)},
          {"VerifyAfterWrite", "Verify After Write", wxVariant(true)}},
         0,
         17,
         "DO     <-> I"},
        {std::make_shared<DeviceM25P80>(),
         "M25P80",
         "SPI serial FLASH 8 Mbit",
         1,
         1,
         1048576,
         1,
         {"Read", "Write", "Verify", "Erase"},
         {"&Read\tF6", "&Write\tF5", "&Verify\tF7", "&Erase"},
         {{"VerifyAfterWrite", "Verify After Write", wxVariant(true)}},
         4,
         19,
         "HOLD#  <-> VDD"},
        {std::make_shared<DeviceDS18B20>(),
         "DS18B20",
         "1-wire thermometer",
         0,
         1,
         16,
         1,
         {"Read"},
         {"&Read\tF6"},
         {},
         0,
         14,
         "VDD    <-> VDD"},
    };
    for (const Published& chip : chips) {
        SCOPED_TRACE(chip.name);
        Device& device = *chip.device;
        EXPECT_EQ(device.Model().GetName(), chip.name);
        EXPECT_EQ(device.Model().GetDescription(), chip.description);
        EXPECT_EQ(device.Model().GetMemoryCount(), chip.memories);
        // The DS18B20 has no memory, but is asked about memory 0 as well. It has to answer with 1
        // and 16, the same values as the base device.
        EXPECT_EQ(device.Model().GetWordWidth(0), chip.width);
        EXPECT_EQ(device.Model().GetWordCount(0), chip.words);
        EXPECT_EQ(device.actionColumns, chip.columns);

        device.CreateActions();
        // The sizes are asserted, not just expected, because the loop below indexes the device's
        // lists by the length of the expected ones.
        ASSERT_EQ(device.actionShortLabels.size(), chip.buttons.size());
        ASSERT_EQ(device.actionLabels.size(), chip.menus.size());
        EXPECT_EQ(device.actionHandlers.size(), chip.buttons.size());
        for (std::size_t i = 0; i < chip.buttons.size(); ++i) {
            EXPECT_EQ(device.actionShortLabels[i], chip.buttons[i]);
            EXPECT_EQ(device.actionLabels[i], chip.menus[i]);
        }

        device.CreateSettings();
        ASSERT_EQ(device.settings.size(), chip.settings.size());
        for (std::size_t i = 0; i < chip.settings.size(); ++i) {
            EXPECT_EQ(device.settings[i]->GetName(), std::get<0>(chip.settings[i]));
            EXPECT_EQ(device.settings[i]->GetLabel(), std::get<1>(chip.settings[i]));
            // Variants are equal only when their types agree too, so a default stored as text
            // instead of a number or a bool would fail here.
            EXPECT_TRUE(device.settings[i]->GetValue() == std::get<2>(chip.settings[i]));
        }

        device.CreateBitAliases();
        EXPECT_EQ(device.bitAliasProperties.size(), chip.bitAliases);

        const std::string hintText = device.Model().GetHint();
        const std::vector<std::string> hint = Lines(hintText);
        // The closing newline is checked on the raw text because Lines drops it. The test for an
        // empty text comes first, as back() needs at least one character.
        EXPECT_TRUE(!hintText.empty() && hintText.back() == '\n');
        EXPECT_EQ(hint.size(), chip.hintLines);
        EXPECT_EQ(hint.back(), chip.lastHintLine);
        DeleteProperties(device);
    }
}

// An alias is spread over parallel lists that share one index. Index 2 is word 2, first bit 7, one
// bit long; index 3 is the last of the 1048576 bytes, hence word 1048575.
TEST(DeviceModel, FlashBitAliases) {
    DeviceM25P80 flash;
    flash.CreateBitAliases();
    EXPECT_EQ(flash.Model().bitAliasWord, (std::vector<int32_t>{0, 1, 2, 1048575}));
    EXPECT_EQ(flash.Model().bitAliasFirstBit, (std::vector<int32_t>{0, 0, 7, 0}));
    EXPECT_EQ(flash.Model().bitAliasBitCount, (std::vector<int32_t>{8, 8, 1, 8}));
    ASSERT_EQ(flash.bitAliasProperties.size(), 4u);
    EXPECT_EQ(flash.bitAliasProperties[2]->GetLabel(), "bit 7 of third byte");
    EXPECT_EQ(flash.bitAliasProperties[3]->GetLabel(), "last byte");
    // This is the value before any refresh. After a refresh an 8-bit alias shows two digits, so
    // zero would then read "00".
    EXPECT_EQ(flash.bitAliasProperties[3]->GetValue().MakeString(), "0");
    DeleteProperties(flash);
}

// The first bit has to lie within its word, but the alias may run on through later words up to the
// end of its memory. In the flash, 8388608 bits from bit 0 fit exactly (1048576 x 8), and the same
// length from bit 1 is one too many.
TEST(DeviceModel, AddBitAliasAcceptsOnlyAliasesInsideTheirMemory) {
    struct Case {
        int memory, word, firstBit, bitCount;
        bool accepted;
    };
    DeviceM25P80 flash;  // one memory of 1048576 bytes
    const std::vector<Case> flashCases = {
        {0, 1048575, 0, 8, true}, {0, 1048575, 1, 8, false}, {0, 1048576, 0, 1, false},
        {0, 0, 7, 1, true},       {0, 0, 8, 1, false},       {0, 0, 0, 0, false},
        {0, -1, 0, 1, false},     {0, 0, -1, 1, false},      {1, 0, 0, 1, false},
        {-1, 0, 0, 1, false},     {0, 0, 0, 8388608, true},  {0, 0, 1, 8388608, false},
    };
    // Memory 1 holds 3 x 16 = 48 bits, so 36 bits from bit 12 just fit. Two bits from bit 15 of
    // word 2 would run into the padding of the image, and first bit 16 is refused although word 1
    // follows.
    TwoMemoryDevice twoMemories;  // memory 1: three 16-bit words
    const std::vector<Case> wideCases = {
        {1, 2, 15, 1, true},  {1, 2, 15, 2, false}, {1, 0, 16, 1, false},
        {1, 0, 12, 36, true}, {2, 0, 0, 1, false},
    };
    for (auto [device, cases] : {std::pair<Device*, const std::vector<Case>*>{&flash, &flashCases},
                                 std::pair<Device*, const std::vector<Case>*>{&twoMemories, &wideCases}}) {
        for (const Case& c : *cases) {
            const std::size_t before = device->bitAliasProperties.size();
            device->AddBitAlias(c.memory, c.word, c.firstBit, c.bitCount, "alias");
            EXPECT_EQ(device->bitAliasProperties.size(), before + (c.accepted ? 1 : 0))
                << c.memory << " " << c.word << " " << c.firstBit << " " << c.bitCount;
        }
        // A refused alias must leave no entry in the model's lists either, or the indexes of later
        // aliases would no longer match their properties.
        EXPECT_EQ(device->Model().bitAliasMemory.size(), device->bitAliasProperties.size());
        EXPECT_EQ(device->Model().bitAliasBitCount.size(), device->bitAliasProperties.size());
        DeleteProperties(*device);
    }
}

// Hex digits are taken from the right end of the text, and bits beyond the alias are dropped:
// "1FF" gives FF, and "3G5" gives 05. In the case across two words, word 0 is 0x1234 and word 1 is
// 0x5678. The top four bits of word 0 give the low digit 1 and the bottom four of word 1 the high
// digit 8, shown as "81". Typing "5C" puts C into word 0 (0xC234) and 5 into word 1 (0x5675).
TEST(DeviceModel, BitAliasesShowAndTakeHexadecimalText) {
    struct Case {
        const char* what;
        int memory, word, firstBit, bitCount;
        // Bytes that are not listed are zero before the edit; in imageAfter, those not listed keep
        // their earlier value.
        std::vector<std::pair<int, unsigned char>> imageBefore;  // byte offset, value
        const char* shownBefore;
        const char* typed;
        std::vector<std::pair<int, unsigned char>> imageAfter;
        const char* shownAfter;
    };
    // Offsets: memory 0 word w at 2w; memory 1 word w at 8 + 2w (low byte first).
    const std::vector<Case> cases = {
        {"8-bit, lower case", 0, 1, 0, 8, {{2, 0x5A}}, "5A", "a5", {{2, 0xA5}}, "A5"},
        {"8-bit, digits beyond the width", 0, 1, 0, 8, {}, "00", "1FF", {{2, 0xFF}}, "FF"},
        {"8-bit, reading stops at G", 0, 1, 0, 8, {{2, 0x77}}, "77", "3G5", {{2, 0x05}}, "05"},
        {"8-bit, empty text", 0, 1, 0, 8, {{2, 0x77}}, "77", "", {{2, 0x00}}, "00"},
        {"1-bit set by 3", 0, 2, 7, 1, {{4, 0x01}}, "0", "3", {{4, 0x81}}, "1"},
        {"1-bit cleared by 2", 0, 2, 7, 1, {{4, 0xFF}}, "1", "2", {{4, 0x7F}}, "0"},
        {"16-bit memory, across two words",
         1,
         0,
         12,
         8,
         {{8, 0x34}, {9, 0x12}, {10, 0x78}, {11, 0x56}},
         "81",
         "5C",
         {{8, 0x34}, {9, 0xC2}, {10, 0x75}, {11, 0x56}},
         "5C"},
        {"odd bit count keeps leading zero digits",
         1,
         1,
         0,
         9,
         {{10, 0x05}, {11, 0x01}},
         "105",
         "0",
         {{10, 0}, {11, 0}},
         "000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoMemoryDevice device;
        // The image has to exist before the bytes are set below, and the expected copy takes its
        // size from it.
        device.Model().AllocateImage();
        device.AddBitAlias(c.memory, c.word, c.firstBit, c.bitCount, "alias");
        ASSERT_EQ(device.bitAliasProperties.size(), 1u);
        wxStringProperty* property = device.bitAliasProperties[0];

        std::vector<unsigned char> expected(device.Model().data.size(), 0);
        for (auto [offset, value] : c.imageBefore) device.Model().data[offset] = expected[offset] = value;
        // The bytes were written straight into the image, so the property still shows its old text
        // until this call.
        device.RefreshBitAliases();
        EXPECT_EQ(property->GetValue().MakeString(), c.shownBefore);

        property->SetValue(wxString(c.typed));
        // No grid is there to report the edit, so the handler is called by hand. It writes the
        // typed bits into the image and then sets the property to the normalized text, such as
        // "A5" for "a5".
        device.OnBitAliasChanged(property);
        for (auto [offset, value] : c.imageAfter) expected[offset] = value;
        // The whole image is compared, so a write that spills into a neighbouring bit or byte
        // fails as well.
        EXPECT_EQ(device.Model().data, expected);
        EXPECT_EQ(property->GetValue().MakeString(), c.shownAfter);
        DeleteProperties(device);
    }
}

TEST(DeviceModel, BitAccessAndOtherPropertiesAreLeftAlone) {
    TwoMemoryDevice device;
    device.Model().AllocateImage();
    device.Model().SetBit(1, 2, 9, 1);
    // Bit 9 of a 16-bit word is bit 1 of its high byte, which comes second in the slot: 1 << 1 =
    // 0x02.
    EXPECT_EQ(device.Model().data[device.Slot(1, 2) + 1], 0x02);
    EXPECT_EQ(device.Model().GetBit(1, 2, 9), 1);
    device.Model().SetBit(1, 2, 9, 0);
    EXPECT_EQ(device.Model().GetBit(1, 2, 9), 0);

    device.AddBitAlias(0, 0, 0, 8, "alias");
    // This property is not among the device's aliases. A real alias covers byte 0, so if the
    // handler took the stranger for it, the 0x33 set below would be overwritten.
    wxStringProperty stranger("stranger", wxPG_LABEL, "12");
    device.Model().data[0] = 0x33;
    device.OnBitAliasChanged(&stranger);
    EXPECT_EQ(device.Model().data[0], 0x33);
    device.Model().ClearData();
    // Clearing sets the bytes to zero but keeps the image at its 16 bytes.
    EXPECT_EQ(device.Model().data, std::vector<unsigned char>(16, 0));
    DeleteProperties(device);
}

TEST(OperationHelpers, ReverseBits) {
    const std::vector<std::pair<uint8_t, uint8_t>> cases = {
        {0x01, 0x80}, {0xA5, 0xA5}, {0x0F, 0xF0}, {0x03, 0xC0}, {0x00, 0x00}, {0xFF, 0xFF}, {0x80, 0x01}};
    // The value is cast to int because a uint8_t would be streamed as a character.
    for (auto [value, reversed] : cases) EXPECT_EQ(ReverseBits(value), reversed) << int(value);
}

// The fraction of a millivolt is cut off, not rounded: 4.9999 V gives 4999. Results beyond the
// int32_t range stop at its limits, and NaN gives the lowest value.
TEST(OperationHelpers, VoltsToMillivoltsTruncatesAndSaturates) {
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    const std::vector<std::pair<double, int32_t>> cases = {
        {3.3, 3300},
        {4.99, 4990},
        {2.5, 2500},
        {4.9999, 4999},
        {5, 5000},
        {0, 0},
        {-1.5, -1500},
        {1e12, highest},
        {-1e12, lowest},
        {std::nan(""), lowest},
        {2147483.647, highest},
        {std::numeric_limits<double>::infinity(), highest},
    };
    for (auto [volts, millivolts] : cases) EXPECT_EQ(VoltsToMillivolts(volts), millivolts) << volts;
}

// What the voltage settings take: a decimal point or comma, an optional unit,
// and only what the chip works at (after truncation to millivolts).
TEST(DeviceModel, VoltageSettingsReadACommaAndTakeOnlyTheChipsRange) {
    Device24LC02 eeprom;
    Device93LC46B microwire;
    eeprom.CreateSettings();
    microwire.CreateSettings();
    // Relies on the order of CreateSettings: the 24LC02 has one voltage, then its verify switch,
    // and the 93LC46B has a read and a write voltage before its switch.
    const std::vector<wxPGProperty*> voltages = {eeprom.settings[0], microwire.settings[0],
                                                 microwire.settings[1]};
    struct Case {
        const char* text;
        double volts;  // as the box is given them, in whole millivolts; NaN: not a number of volts
        bool taken;
    };
    const double unreadable = std::nan("");
    // Truncation comes before the range check: "5.5009" becomes 5500 mV and is taken, while
    // "2.4999" becomes 2499 mV and is refused. A comma is only ever a decimal sign, so "1,234.5"
    // is unreadable and not 1234.5.
    const std::vector<Case> cases = {
        {"3,3", 3.3, true},
        {"3.3", 3.3, true},
        {" 4,5 V ", 4.5, true},
        {"5v", 5, true},
        {"2.5", 2.5, true},
        {"5.5", 5.5, true},
        {"5.5009", 5.5, true},
        {"2.4999", 2.499, false},
        {"5.51", 5.51, false},
        {"33", 33, false},
        {"0", 0, false},
        {"-3.3", -3.3, false},
        {"", unreadable, false},
        {"abc", unreadable, false},
        {"3,3,3", unreadable, false},
        {"1,234.5", unreadable, false},
        {"3.3.3", unreadable, false},
        {"inf", unreadable, false},
        {"nan", unreadable, false},
    };
    for (wxPGProperty* voltage : voltages) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << voltage->GetName() << " '" << c.text << "'");
            // Starts as a number that no case expects, so a null or a voltage found afterwards
            // must come from StringToValue.
            wxVariant value(1.0);
            // The conversion reports success for unreadable text too and hands on a null value;
            // the refusal is left to ValidateValue.
            EXPECT_TRUE(voltage->StringToValue(value, c.text, wxPG_EDITABLE_VALUE));
            // NaN never compares equal, not even to itself, so the unreadable cases need a branch
            // of their own.
            if (std::isnan(c.volts))
                EXPECT_TRUE(value.IsNull());
            else
                EXPECT_DOUBLE_EQ(value.GetDouble(), c.volts);
            wxPGValidationInfo validation;
            EXPECT_EQ(voltage->ValidateValue(value, validation), c.taken);
            // A refusal has to come with a message for the user, and an accepted value must leave
            // none.
            EXPECT_EQ(validation.GetFailureMessage().empty(), c.taken);
        }
    }
    DeleteProperties(eeprom);
    DeleteProperties(microwire);
}
