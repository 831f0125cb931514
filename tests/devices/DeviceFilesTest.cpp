// File New, Open, Save As and the four image file operations on attached
// devices: word layout, messages and log lines.
#include <gtest/gtest.h>

#include "Device24LC02.h"
#include "Device93LC46B.h"
#include "DeviceDS18B20.h"
#include "DeviceInFrame.h"
#include "DialogExpectations.h"
#include "TempFolder.h"

namespace {
using Lines = std::vector<std::string>;
}

TEST(DeviceFiles, SixteenBitWordsAreStoredLowByteFirst) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device93LC46B>();
    ASSERT_EQ(device.data.size(), 128u);
    frame.Editor().assign(128, 0);
    frame.Editor()[0] = 0x12;
    frame.Editor()[1] = 0x34;
    device.ReadEditors();
    EXPECT_EQ(device.data[0], 0x34);
    EXPECT_EQ(device.data[1], 0x12);

    device.data[2] = 0xCD;
    device.data[3] = 0xAB;
    device.WriteEditors();
    EXPECT_EQ(frame.Editor()[2], 0xAB);
    EXPECT_EQ(frame.Editor()[3], 0xCD);

    device.data[2] = device.data[3] = 0;
    const std::string binary = frame.File("image.bin"), hex = frame.File("image.hex");
    device.SaveBinary(binary);
    device.SaveIntelHex(hex);
    std::vector<unsigned char> expected(128, 0);
    expected[0] = 0x34;
    expected[1] = 0x12;
    EXPECT_EQ(FileBytes(binary), expected);
    EXPECT_EQ(ReadWholeFile(hex).substr(0, 45), ":1000000034120000000000000000000000000000AA\r\n");
    EXPECT_EQ(frame.TakeLog(), (Lines{"File saved: " + binary, "File saved: " + hex}));

    // Loading a word back keeps its byte order.
    device.ClearData();
    device.LoadBinary(binary);
    EXPECT_EQ(device.data, expected);
    device.ClearData();
    device.LoadIntelHex(hex);
    EXPECT_EQ(device.data, expected);
}

TEST(DeviceFiles, BinaryFilesOfOtherLengths) {
    struct Case {
        std::size_t fileSize;
        bool loaded;
    };
    for (const Case& c : {Case{300, true}, Case{256, true}, Case{100, false}, Case{0, false}}) {
        SCOPED_TRACE(c.fileSize);
        DeviceInFrame frame;
        auto& device = frame.Attach<Device24LC02>();
        const std::string path = frame.File("image.bin");
        WriteFileBytes(path, Pattern(c.fileSize, 1));
        std::vector<unsigned char> expected = Pattern(std::min<std::size_t>(c.fileSize, 256), 1);
        expected.resize(256, 0);
        if (c.loaded) {
            device.LoadBinary(path);
            EXPECT_EQ(frame.TakeLog(), Lines{"File loaded: " + path});
        } else {
            wxTEST_DIALOG(device.LoadBinary(path), ExpectErrorBox("Open file failed.", "Open"));
            EXPECT_EQ(frame.TakeLog(), Lines{});
        }
        EXPECT_EQ(device.data, expected);
    }
}

TEST(DeviceFiles, FilesThatCannotBeOpenedOrWritten) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device24LC02>();
    device.data = Pattern(256, 2);
    const std::string missing = frame.File("missing.bin");
    wxTEST_DIALOG(device.LoadBinary(missing), ExpectErrorBox("Open file failed.", "Open"));
    wxTEST_DIALOG(device.LoadIntelHex(missing), ExpectErrorBox("Open file failed.", "Open"));
    EXPECT_EQ(device.data, Pattern(256, 2));
    for (const std::string& path : {frame.File("no/folder/image.bin"), std::string("/dev/full")}) {
        wxTEST_DIALOG(device.SaveBinary(path), ExpectErrorBox("Save file failed.", "Save file"));
        wxTEST_DIALOG(device.SaveIntelHex(path), ExpectErrorBox("Save file failed.", "Save file"));
    }
    EXPECT_EQ(frame.TakeLog(), Lines{});
}

TEST(DeviceFiles, DeviceWithoutMemory) {
    DeviceInFrame frame;
    auto& device = frame.Attach<DeviceDS18B20>();
    EXPECT_TRUE(device.data.empty());
    const std::string binary = frame.File("image.bin"), hex = frame.File("image.hex");
    device.SaveBinary(binary);
    device.SaveIntelHex(hex);
    EXPECT_EQ(ReadWholeFile(binary), "");
    EXPECT_EQ(ReadWholeFile(hex), ":00000001FF\r\n");
    device.LoadBinary(hex);
    device.LoadIntelHex(hex);
    device.NewData();
    EXPECT_EQ(frame.TakeLog(), (Lines{"File saved: " + binary, "File saved: " + hex, "File loaded: " + hex,
                                      "File loaded: " + hex}));
}

TEST(DeviceFiles, OpenAndSaveThroughTheFileDialog) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device24LC02>();
    // Save As with the Intel HEX filter writes HEX whatever the extension says.
    frame.Editor() = Pattern(256, 3);
    const std::string saved = frame.File("saved.bin");
    wxTEST_DIALOG(device.SaveFile(), ExpectFileDialog("Save file", saved, 1));
    EXPECT_EQ(ReadWholeFile(saved).substr(0, 9), ":10000000");
    EXPECT_EQ(frame.TakeLog(), Lines{"File saved: " + saved});

    // Open clears the image first: bytes the file does not cover read 0.
    const std::string partial = frame.File("partial.hex");
    WriteWholeFile(partial, ":020010001122BB\r\n:00000001FF\r\n");
    wxTEST_DIALOG(device.OpenFile(), ExpectFileDialog("Open file", partial, 1));
    std::vector<unsigned char> expected(256, 0);
    expected[0x10] = 0x11;
    expected[0x11] = 0x22;
    EXPECT_EQ(device.data, expected);
    EXPECT_EQ(frame.Editor(), expected);
    EXPECT_EQ(frame.TakeLog(), Lines{"File loaded: " + partial});

    // File New empties image and editor; a cancelled dialog changes nothing.
    device.NewData();
    EXPECT_EQ(frame.Editor(), std::vector<unsigned char>(256, 0));
    frame.Editor() = Pattern(256, 4);
    device.data = Pattern(256, 5);
    wxTEST_DIALOG(device.OpenFile(), wxExpectDismissableModal<wxFileDialog>(wxID_CANCEL));
    wxTEST_DIALOG(device.SaveFile(), wxExpectDismissableModal<wxFileDialog>(wxID_CANCEL));
    EXPECT_EQ(device.data, Pattern(256, 5));
    EXPECT_EQ(frame.Editor(), Pattern(256, 4));
    EXPECT_EQ(frame.TakeLog(), Lines{});
}
