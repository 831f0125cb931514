// The M25P80 end to end in a real frame: the whole 1 MiB Read into the
// editor, the image and the four bit aliases, and a failed one.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/propgrid/props.h>

#include "DeviceM25P80.h"
#include "DeviceOnBench.h"
#include "ExpectedLogs.h"
#include "WxTestHarness.h"

namespace {
using Bytes = std::vector<unsigned char>;

constexpr std::size_t chipSize = 1048576;
const std::string bench = "[box 00A1B2]\nchip = M25P80\nimage = chip.bin\n";

const Lines readLines = ReadM25P80();

// "first byte", "second byte", "bit 7 of third byte", "last byte".
std::vector<std::string> BitAliasTexts(Device& device) {
    std::vector<std::string> texts;
    for (wxStringProperty* property : device.bitAliasProperties)
        texts.push_back(property->GetValueAsString().ToStdString());
    return texts;
}
}  // namespace

TEST(DeviceM25P80, ReadPutsTheWholeChipIntoTheEditorAndTheBitAliases) {
    for (const FlashReadCase& c : ReadCasesM25P80()) {
        SCOPED_TRACE(c.what);
        const Bytes expected = c.chip.empty() ? Bytes(chipSize, 0xFF) : c.chip;
        DeviceOnBench box(bench, c.chip);
        auto& device = box.Attach<DeviceM25P80>();
        box.Run("Read");
        EXPECT_EQ(box.TakeLog(), readLines);
        EXPECT_TRUE(device.Model().data == expected);
        EXPECT_TRUE(box.Editor() == expected);
        EXPECT_EQ(BitAliasTexts(device), c.aliases);
    }
}

// The box vanishes after the four step answers and three blocks and a bit of data.
TEST(DeviceM25P80, UnpluggedBoxMidReadLeavesImageAndEditorAlone) {
    DeviceOnBench box(bench + "unplug_after = " + std::to_string(4 + 3 * 16384 + 100) + "\n",
                      Pattern(chipSize, 6));
    auto& device = box.Attach<DeviceM25P80>();
    box.Editor() = Pattern(chipSize, 7);
    box.Run("Read");
    EXPECT_EQ(box.TakeLog(),
              ReadM25P80({"POWERON_OK", "UNKNOWN", "UNKNOWN", "UNKNOWN"}, ReadFailed(vanishedCause)));
    EXPECT_TRUE(box.Editor() == Pattern(chipSize, 7));
    EXPECT_TRUE(device.Model().data == Bytes(chipSize, 0));
    EXPECT_EQ(BitAliasTexts(device), (std::vector<std::string>{"0", "0", "0", "0"}));
}

// Write, Verify and Erase from the device's actions, the verification after
// a write following its setting; the erase is confirmed.
TEST(DeviceM25P80, WriteVerifyAndEraseFromTheActions) {
    DeviceOnBench box(bench, Pattern(chipSize, 8));
    auto& device = box.Attach<DeviceM25P80>();
    ASSERT_NE(device.verifyAfterWrite, nullptr);
    box.Editor() = Pattern(chipSize, 9);
    box.SetSetting("VerifyAfterWrite", false);
    box.Run("Write");
    Lines log = box.TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Write done.") << "no verification";
    box.Run("Verify");
    log = box.TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Verification OK.");
    wxTEST_DIALOG(box.Run("Erase"), wxExpectModal<wxMessageDialog>(wxID_YES).Describe("the erase question"));
    log = box.TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Erase done.");
    box.Run("Read");
    EXPECT_EQ(box.TakeLog(), readLines);
    EXPECT_TRUE(box.Editor() == Bytes(chipSize, 0xFF));
}
