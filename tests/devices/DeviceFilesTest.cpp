// File New, Open, Save As and the four image file operations on attached
// devices: word layout, messages and log lines.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include <wx/filename.h>
#include <wx/textctrl.h>

#include "Device24LC02.h"
#include "Device93LC46B.h"
#include "DeviceDS18B20.h"
#include "DeviceInFrame.h"
#include "DeviceM25P80.h"
#include "DialogExpectations.h"
#include "ExpectQuestion.h"
#include "LogWindow.h"
#include "SmallDisk.h"
#include "TempFolder.h"

namespace {
using Lines = std::vector<std::string>;
}

// The editor shows each 93LC46B word high byte first, while the image and the files hold it low
// byte first. ReadEditors and WriteEditors make that swap in opposite directions, and the save and
// load methods must not swap again. Word 0 shown as 12 34 is stored as 34 12, and goes to the file
// and back in that order.
TEST(DeviceFiles, SixteenBitWordsAreStoredLowByteFirst) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device93LC46B>();
    ASSERT_EQ(device.Model().data.size(), 128u);
    frame.Editor().assign(128, 0);
    frame.Editor()[0] = 0x12;
    frame.Editor()[1] = 0x34;
    device.ReadEditors();
    EXPECT_EQ(device.Model().data[0], 0x34);
    EXPECT_EQ(device.Model().data[1], 0x12);

    // The other direction uses word 1, bytes 2 and 3, so the result cannot be left over from the
    // ReadEditors check on word 0.
    device.Model().data[2] = 0xCD;
    device.Model().data[3] = 0xAB;
    device.WriteEditors();
    EXPECT_EQ(frame.Editor()[2], 0xAB);
    EXPECT_EQ(frame.Editor()[3], 0xCD);

    // Word 1 goes back to zero so that word 0 is the one nonzero word in the files checked below.
    device.Model().data[2] = device.Model().data[3] = 0;
    const std::string binary = frame.File("image.bin"), hex = frame.File("image.hex");
    device.SaveBinary(binary);
    device.SaveIntelHex(hex);
    std::vector<unsigned char> expected(128, 0);
    expected[0] = 0x34;
    expected[1] = 0x12;
    EXPECT_EQ(FileBytes(binary), expected);
    // One full record is 45 characters: the colon, 8 digits of length, address and type, 32 of
    // data, 2 of checksum, then CR LF. The checksum is the two's complement of the byte sum: 0x10
    // + 0x34 + 0x12 = 0x56, which gives 0xAA.
    EXPECT_EQ(ReadWholeFile(hex).substr(0, 45), ":1000000034120000000000000000000000000000AA\r\n");
    EXPECT_EQ(frame.TakeLog(), (Lines{"File saved: " + binary, "File saved: " + hex}));

    // Loading a word back keeps its byte order.
    device.Model().ClearData();
    // The image was cleared just before, so the bytes compared next must come from the file.
    device.LoadBinary(binary);
    EXPECT_EQ(device.Model().data, expected);
    device.Model().ClearData();
    device.LoadIntelHex(hex);
    EXPECT_EQ(device.Model().data, expected);
}

// Builds the text of the "Open" error box as the tests below expect it: the reason, a full stop,
// then the path on a line of its own. A change to that wording in the device code has to be made
// here too.
wxString OpenFailure(const std::string& reason, const std::string& path) {
    return "Open file failed: " + reason + ".\n" + path;
}

// The 24LC02 image is 256 bytes. A file that is longer, shorter or empty is refused with a box
// that gives both lengths, the image keeps its bytes and nothing is logged.
TEST(DeviceFiles, OnlyAFileOfTheImagesLengthIsLoaded) {
    for (const std::size_t fileSize :
         {std::size_t{300}, std::size_t{256}, std::size_t{100}, std::size_t{0}}) {
        SCOPED_TRACE(fileSize);
        DeviceInFrame frame;
        auto& device = frame.Attach<Device24LC02>();
        // The image and the file use different seeds, so the comparisons below can tell a kept
        // image from a loaded one.
        device.Model().data = Pattern(256, 9);
        const std::string path = frame.File("image.bin");
        WriteFileBytes(path, Pattern(fileSize, 1));
        if (fileSize == 256) {
            EXPECT_TRUE(device.LoadBinary(path));
            EXPECT_EQ(frame.TakeLog(), Lines{"File loaded: " + path});
            EXPECT_EQ(device.Model().data, Pattern(256, 1));
        } else {
            // Starts as true so that the check after the dialog passes only if LoadBinary itself
            // returned false.
            bool loaded = true;
            // wxTEST_DIALOG runs the call and answers its modal dialogs with the expectations
            // given, in order. A box that does not appear fails the test.
            wxTEST_DIALOG(loaded = device.LoadBinary(path),
                          ExpectErrorBox(OpenFailure("the file has " + std::to_string(fileSize) +
                                                         " bytes, the 24LC02 holds 256",
                                                     path),
                                         "Open"));
            EXPECT_FALSE(loaded);
            EXPECT_EQ(frame.TakeLog(), Lines{});
            EXPECT_EQ(device.Model().data, Pattern(256, 9));
        }
    }
}

// A name outside ASCII is the file's name on disk, in UTF-8, and the log's.
TEST(DeviceFiles, ANameOutsideAsciiNamesTheFile) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device24LC02>();
    // Each row picks a format, so both the binary and the Intel HEX routes are tried with a
    // non-ASCII name.
    struct Case {
        const char* name;
        bool binary;
    };
    for (const Case& c : {Case{"Größe.bin", true}, Case{"测试.hex", false}}) {
        SCOPED_TRACE(c.name);
        const std::string path = frame.File(c.name);
        // FromUTF8 states the encoding. The plain conversion from std::string follows the current
        // locale and could garble the name.
        const wxString shown = wxString::FromUTF8(path);
        device.Model().data = Pattern(256, 4);
        EXPECT_TRUE(c.binary ? device.SaveBinary(shown) : device.SaveIntelHex(shown));
        // The check uses the raw UTF-8 bytes, so a file saved under a differently encoded name
        // would not be found.
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        // A different pattern replaces the saved one, so the load has to bring the old bytes back.
        device.Model().data = Pattern(256, 5);
        EXPECT_TRUE(c.binary ? device.LoadBinary(shown) : device.LoadIntelHex(shown));
        EXPECT_EQ(device.Model().data, Pattern(256, 4));
        // The log is read straight from the text control and converted to UTF-8 explicitly, to
        // match the bytes of path. The newline in each search string makes the path end its line.
        const std::string log = device.logWindow->text->GetValue().utf8_string();
        EXPECT_NE(log.find(" File saved: " + path + "\n"), std::string::npos) << log;
        EXPECT_NE(log.find(" File loaded: " + path + "\n"), std::string::npos) << log;
    }
}

// Loads and saves that fail at the file itself: each one shows a box with the system's reason or
// "Not a regular file", leaves the image as it was and logs nothing.
TEST(DeviceFiles, FilesThatCannotBeOpenedOrWritten) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device24LC02>();
    device.Model().data = Pattern(256, 2);
    const std::string missing = frame.File("missing.bin");
    const std::string fifo = frame.File("fifo.hex");
    // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero has no end.
    // Code that did not check the file type first would hang here instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path, reason;
    };
    // Nothing waits for a FIFO or reads a device.
    for (const Case& c : {Case{missing, "No such file or directory"}, Case{fifo, "Not a regular file"},
                          Case{"/dev/zero", "Not a regular file"}}) {
        wxTEST_DIALOG(device.LoadBinary(c.path), ExpectErrorBox(OpenFailure(c.reason, c.path), "Open"));
        wxTEST_DIALOG(device.LoadIntelHex(c.path), ExpectErrorBox(OpenFailure(c.reason, c.path), "Open"));
    }
    EXPECT_EQ(device.Model().data, Pattern(256, 2));
    // Writes to /dev/full fail with "No space left on device". Expecting "Not a regular file"
    // instead shows that the target is refused by its type, before data is written.
    for (const Case& c : {Case{frame.File("no/folder/image.bin"), "No such file or directory"},
                          Case{"/dev/full", "Not a regular file"}}) {
        const wxString message = "Save file failed: " + c.reason + ".\n" + c.path;
        wxTEST_DIALOG(device.SaveBinary(c.path), ExpectErrorBox(message, "Save file"));
        wxTEST_DIALOG(device.SaveIntelHex(c.path), ExpectErrorBox(message, "Save file"));
    }
    EXPECT_EQ(frame.TakeLog(), Lines{});
}

// A save that runs out of space must leave the earlier file whole. A save that truncated the
// target before writing would lose it here.
TEST(DeviceFiles, ASaveOnAFullDiskKeepsTheOldFile) {
    SmallDisk disk(64);
    // The small disk cannot be set up on every machine; the test is then skipped with the reason
    // rather than failed.
    if (!disk.Available()) GTEST_SKIP() << disk.Why();
    DeviceInFrame frame;
    auto& device = frame.Attach<DeviceM25P80>();
    // The M25P80 image is 1 MiB. As Intel HEX with 16 bytes a record that is 65536 data records of
    // 45 characters, nearly 3 MB, so neither format fits in the space left.
    frame.Editor() = Pattern(1 << 20, 6);
    const std::string path = disk.File("old.hex");
    const std::vector<unsigned char> old = Pattern(40500, 5);
    WriteFileBytes(path, old);
    // The old file has to be written before the disk is filled, because its 40500 bytes would not
    // fit afterwards.
    disk.FillLeaving(4096);
    const wxString message = "Save file failed: No space left on device.\n" + path;
    // Two dialogs are expected in this order: the file dialog, which returns the old file's path
    // with filter 1, Intel HEX, and then the error box.
    wxTEST_DIALOG(device.SaveFile(), ExpectFileDialog("Save file", path, 1),
                  ExpectErrorBox(message, "Save file"));
    EXPECT_EQ(FileBytes(path), old);
    wxTEST_DIALOG(device.SaveBinary(path), ExpectErrorBox(message, "Save file"));
    EXPECT_EQ(FileBytes(path), old);
    // Counting the directory entries shows whether a failed save left something behind; one stray
    // file would make the count 3.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(disk.Path())) ++entries;
    EXPECT_EQ(entries, 2u) << "the old file and the filler, no temporary";
    EXPECT_EQ(frame.TakeLog(), Lines{});
}

// OpenFile may copy the image to the editor only after a load that succeeded. A refused file must
// leave both as they were, including an edit that the image does not hold yet.
TEST(DeviceFiles, ABadFileNeverTouchesTheEditor) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device24LC02>();
    device.Model().data = Pattern(256, 7);
    // Image and editor start out equal, so the byte typed next is their one possible difference.
    device.WriteEditors();
    // Typed by the user, not yet in the image.
    frame.Editor()[0] = 0xA5;
    const std::vector<unsigned char> edited = frame.Editor();
    std::vector<unsigned char> noise = Pattern(3000, 11);
    // A colon starts an Intel HEX record. Replacing each one in the noise ensures that no record
    // can begin by chance, so the expected reason is certain.
    for (auto& byte : noise)
        if (byte == ':') byte = '.';
    const std::string random = frame.File("random.hex"), shortFile = frame.File("short.bin");
    WriteFileBytes(random, noise);
    WriteFileBytes(shortFile, Pattern(100, 3));
    wxTEST_DIALOG(device.OpenFile(), ExpectFileDialog("Open file", random, 1),
                  ExpectErrorBox(OpenFailure("the file holds no Intel HEX record", random), "Open"));
    EXPECT_EQ(frame.Editor(), edited);
    wxTEST_DIALOG(
        device.OpenFile(), ExpectFileDialog("Open file", shortFile, 0),
        ExpectErrorBox(OpenFailure("the file has 100 bytes, the 24LC02 holds 256", shortFile), "Open"));
    EXPECT_EQ(frame.Editor(), edited);
    // The image still holds its first pattern, so neither failed load cleared it or copied the
    // edited byte into it.
    EXPECT_EQ(device.Model().data, Pattern(256, 7));
    EXPECT_EQ(frame.TakeLog(), Lines{});
}

// A damaged file still loads as far as it goes, and a box says what was
// wrong with it before anybody writes it to a chip.
TEST(DeviceFiles, ADamagedIntelHexFileLoadsAndSaysWhatWasWrong) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device24LC02>();
    struct Case {
        std::string text;
        std::string problems;  // empty: a clean file, no box
    };
    // A checksum makes the record's bytes add up to 0 modulo 256: 01 + 11 = 12 needs EE, so EF is
    // wrong. In the third text, 01 + 01 + 22 = 24 needs DC, so DD is wrong too. Its third record
    // has a correct checksum but address 0x0100, which is 256, one past the last byte of the
    // 24LC02. The last text has no end record.
    const std::vector<Case> cases = {
        {":0100000011EE\r\n:00000001FF\r\n", ""},
        {":0100000011EF\r\n:00000001FF\r\n", "1 record with a wrong checksum"},
        {":0100000011EF\r\n:0100010022DD\r\n:01010000FFFF\r\n:00000001FF\r\n",
         "2 records with a wrong checksum, 1 byte beyond the 24LC02 dropped"},
        {":0100000011EE\r\n", "no end record (the file may be cut short)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = frame.File("checksums.hex");
        WriteWholeFile(path, c.text);
        // The image is filled beforehand, so that the zero checked at byte 2 comes from the load
        // clearing it.
        device.Model().data = Pattern(256, 4);
        Lines expected{"File loaded: " + path};
        if (c.problems.empty()) {
            EXPECT_TRUE(device.LoadIntelHex(path));
        } else {
            // Starts as false so that the check below proves LoadIntelHex returned true despite
            // the warning box.
            bool loaded = false;
            wxTEST_DIALOG(loaded = device.LoadIntelHex(path),
                          ExpectMessageBox("The file was loaded, but it has problems: " + c.problems +
                                               ".\nCheck the memory before writing it.\n" + path,
                                           "Open", wxICON_WARNING));
            EXPECT_TRUE(loaded);
            // The problems are logged as a second line after "File loaded", without the advice and
            // the path that the box adds.
            expected.push_back("The file was loaded with problems: " + c.problems + ".");
        }
        EXPECT_EQ(frame.TakeLog(), expected);
        // The data byte is kept even where its record has a wrong checksum; the record is
        // reported, not dropped.
        EXPECT_EQ(device.Model().data[0], 0x11);
        EXPECT_EQ(device.Model().data[2], 0x00) << "the new image starts cleared";
    }
}

// The DS18B20 has an image of zero bytes, and the file operations must still work on it. The
// binary file is empty, the Intel HEX file holds just the end record, and both load back without a
// box.
TEST(DeviceFiles, DeviceWithoutMemory) {
    DeviceInFrame frame;
    auto& device = frame.Attach<DeviceDS18B20>();
    EXPECT_TRUE(device.Model().data.empty());
    const std::string binary = frame.File("image.bin"), hex = frame.File("image.hex");
    device.SaveBinary(binary);
    device.SaveIntelHex(hex);
    EXPECT_EQ(ReadWholeFile(binary), "");
    EXPECT_EQ(ReadWholeFile(hex), ":00000001FF\r\n");
    // The length rule still holds: 0 bytes in the file match 0 bytes in the image. The same empty
    // file is refused for the 24LC02.
    EXPECT_TRUE(device.LoadBinary(binary));
    EXPECT_TRUE(device.LoadIntelHex(hex));
    device.NewData();
    EXPECT_EQ(frame.TakeLog(), (Lines{"File saved: " + binary, "File saved: " + hex, "File loaded: " + binary,
                                      "File loaded: " + hex}));
}

TEST(DeviceFiles, OpenAndSaveThroughTheFileDialog) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device24LC02>();
    // Open clears the image first: bytes the file does not cover read 0.
    const std::string partial = frame.File("partial.hex");
    // The record puts 11 22 at address 0x0010. Its checksum is right, 02 + 10 + 11 + 22 = 45 and
    // 0x100 - 0x45 = 0xBB, so no warning box is expected.
    WriteWholeFile(partial, ":020010001122BB\r\n:00000001FF\r\n");
    wxTEST_DIALOG(device.OpenFile(), ExpectFileDialog("Open file", partial, 1));
    std::vector<unsigned char> expected(256, 0);
    expected[0x10] = 0x11;
    expected[0x11] = 0x22;
    EXPECT_EQ(device.Model().data, expected);
    EXPECT_EQ(frame.Editor(), expected);
    EXPECT_EQ(frame.TakeLog(), Lines{"File loaded: " + partial});

    // File New empties image and editor; a cancelled dialog changes nothing.
    device.NewData();
    EXPECT_EQ(frame.Editor(), std::vector<unsigned char>(256, 0));
    // Editor and image get different patterns, so a cancelled Save that had already copied the
    // editor into the image would show up below.
    frame.Editor() = Pattern(256, 4);
    device.Model().data = Pattern(256, 5);
    wxTEST_DIALOG(device.OpenFile(), wxExpectDismissableModal<wxFileDialog>(wxID_CANCEL));
    wxTEST_DIALOG(device.SaveFile(), wxExpectDismissableModal<wxFileDialog>(wxID_CANCEL));
    EXPECT_EQ(device.Model().data, Pattern(256, 5));
    EXPECT_EQ(frame.Editor(), Pattern(256, 4));
    EXPECT_EQ(frame.TakeLog(), Lines{});
}

// The values are the positions of the filters in the file dialog, counted from 0, and are passed
// to ExpectFileDialog. Their order must stay that of the device's filter list.
enum Filter { BINARY_FILTER, INTEL_HEX_FILTER, S_RECORD_FILTER, ALL_FILES };

// A file's name decides its format; the filter only when the name has no
// image file's extension, and Save adds the filter's to a bare name. (GTK's
// open dialog cannot select a file that its filter hides: a user types such a
// name into its location bar, which a test cannot reach through the toolkit;
// Open decides by the same rule as Save.)
TEST(DeviceFiles, SaveAsChoosesTheFormatByTheName) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device24LC02>();
    frame.Editor() = Pattern(256, 3);
    // In each row, typed and filter go into the dialog, and written and intelHex are the outcome.
    // "e5" gets .hex from its filter, while "e7" with all files stays bare and is binary. "e8.txt"
    // keeps its name, as .txt is no image extension, but the Intel HEX filter sets its contents.
    // "e3.IHX" shows that case does not matter.
    const struct {
        const char* typed;
        Filter filter;
        const char* written;
        bool intelHex;
    } cases[] = {
        {"e1.hex", BINARY_FILTER, "e1.hex", true},
        {"e2.bin", INTEL_HEX_FILTER, "e2.bin", false},
        {"e3.IHX", BINARY_FILTER, "e3.IHX", true},
        {"e4.ihex", ALL_FILES, "e4.ihex", true},
        {"e5", INTEL_HEX_FILTER, "e5.hex", true},
        {"e6", BINARY_FILTER, "e6.bin", false},
        {"e7", ALL_FILES, "e7", false},
        {"e8.txt", INTEL_HEX_FILTER, "e8.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string typed = frame.File(c.typed), written = frame.File(c.written);
        wxTEST_DIALOG(device.SaveFile(), ExpectFileDialog("Save file", typed, c.filter));
        const std::string bytes = ReadWholeFile(written);
        // An Intel HEX file starts with a record of 0x10 bytes at address 0000, type 00. A binary
        // file must equal the editor's bytes exactly.
        if (c.intelHex)
            EXPECT_EQ(bytes.substr(0, 9), ":10000000");
        else
            EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.end()), Pattern(256, 3));
        EXPECT_EQ(frame.TakeLog(), Lines{"File saved: " + written});
        // Where an extension was added, nothing may be left under the bare name.
        if (typed != written) {
            EXPECT_FALSE(std::filesystem::exists(typed));
        }
    }
}

// Save As writes the data records the extension asks for (a bare name with
// the S-record filter becomes .srec), and Open reads every one of them back.
// (GTK's filters tell case apart: the S-record filter hides an upper-case
// ".S28", which a user opens with "All files".)
TEST(DeviceFiles, SRecordFilesSaveAndOpenByTheirExtension) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device24LC02>();
    // The first two characters of a data record show its address width: S1 has 16 bits, S2 24 and
    // S3 32. The extensions .s19, .s28 and .s37 select these in turn, while .mot and .srec give
    // S1. The row "s4.mot" shows the extension winning over the Intel HEX filter.
    const struct {
        const char* typed;
        Filter saveFilter;
        const char* written;
        const char* dataType;
        Filter openFilter;
    } cases[] = {
        {"s1.s19", BINARY_FILTER, "s1.s19", "S1", S_RECORD_FILTER},
        {"s2.S28", ALL_FILES, "s2.S28", "S2", ALL_FILES},
        {"s3.s37", S_RECORD_FILTER, "s3.s37", "S3", S_RECORD_FILTER},
        {"s4.mot", INTEL_HEX_FILTER, "s4.mot", "S1", S_RECORD_FILTER},
        {"s5", S_RECORD_FILTER, "s5.srec", "S1", S_RECORD_FILTER},
    };
    // Each round gets a new seed, so data left from the round before cannot pass for this one's.
    unsigned seed = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        frame.Editor() = Pattern(256, ++seed);
        const std::string written = frame.File(c.written);
        wxTEST_DIALOG(device.SaveFile(), ExpectFileDialog("Save file", frame.File(c.typed), c.saveFilter));
        EXPECT_EQ(frame.TakeLog(), Lines{"File saved: " + written});
        const std::string text = ReadWholeFile(written);
        // The header record carries the chip's name: 32 34 4C 43 30 32 is "24LC02" in ASCII. The
        // count 09 covers 2 address bytes, 6 of data and the checksum. The bytes add up to 0x160,
        // and the ones' complement of 0x60 is 0x9F.
        EXPECT_EQ(text.substr(0, 22), "S009000032344C4330329F");
        // The header takes 22 characters and CR LF two more, so the first data record starts at
        // offset 24.
        EXPECT_EQ(text.substr(24, 2), c.dataType);

        // Image and editor are emptied, so the patterns compared after the Open must come from the
        // file.
        device.NewData();
        wxTEST_DIALOG(device.OpenFile(), ExpectFileDialog("Open file", written, c.openFilter));
        EXPECT_EQ(frame.TakeLog(), Lines{"File loaded: " + written});
        EXPECT_EQ(device.Model().data, Pattern(256, seed));
        EXPECT_EQ(frame.Editor(), Pattern(256, seed));
    }
}

// The dialog returns "image", which does not exist. The clash with "image.bin" arises once the
// filter's extension is added, so SaveFile has to ask the question itself after the dialog has
// closed.
TEST(DeviceFiles, ABareNameGivenAnExtensionReplacesAFileOfThatNameOnlyWhenTheUserSaysSo) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device24LC02>();
    frame.Editor() = Pattern(256, 3);
    const std::string bare = frame.File("image"), existing = frame.File("image.bin");
    WriteWholeFile(existing, "old");
    const wxString question = "\"image.bin\" already exists. Replace it?";
    // Both expectations add to this one counter, so it must reach 2: a No is not remembered, and
    // the second save asks again.
    int asked = 0;
    wxTEST_DIALOG(device.SaveFile(), ExpectFileDialog("Save file", bare, BINARY_FILTER),
                  ExpectQuestion(question, "Save file", wxID_NO, &asked));
    EXPECT_EQ(ReadWholeFile(existing), "old");
    EXPECT_EQ(frame.TakeLog(), Lines{});
    wxTEST_DIALOG(device.SaveFile(), ExpectFileDialog("Save file", bare, BINARY_FILTER),
                  ExpectQuestion(question, "Save file", wxID_YES, &asked));
    EXPECT_EQ(asked, 2);
    // The three bytes of "old" have given way to the full 256-byte image.
    EXPECT_EQ(ReadWholeFile(existing).size(), 256u);
    EXPECT_EQ(frame.TakeLog(), Lines{"File saved: " + existing});
}

TEST(DeviceFiles, OpenChoosesTheFormatByTheNameAndStartsInTheFolderUsedLast) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device24LC02>();
    const std::string hexText = ":020010001122BB\r\n:00000001FF\r\n";
    std::vector<unsigned char> fromHex(256, 0);
    fromHex[0x10] = 0x11;
    fromHex[0x11] = 0x22;
    const std::vector<unsigned char> binary = Pattern(256, 9);
    const std::string binaryText(binary.begin(), binary.end());
    // The folder must exist before the loop writes files into it.
    std::filesystem::create_directory(frame.File("images"));
    // contents and loaded are references to the locals above, which must outlive the array. The
    // rows alternate between "images" and its parent, so a dialog that stayed in one folder would
    // fail on a later row.
    const struct {
        const char* name;
        const std::string& contents;
        Filter filter;
        const std::vector<unsigned char>& loaded;
    } cases[] = {
        {"images/a.hex", hexText, INTEL_HEX_FILTER, fromHex}, {"b.bin", binaryText, BINARY_FILTER, binary},
        {"images/c.ihx", hexText, ALL_FILES, fromHex},        {"f.IHEX", hexText, ALL_FILES, fromHex},
        {"images/e", binaryText, ALL_FILES, binary},
    };
    // Empty on the first pass, when no file has been opened yet; after that it holds the folder of
    // the previous row.
    wxString lastFolder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = frame.File(c.name);
        WriteWholeFile(path, c.contents);
        wxTEST_DIALOG(device.OpenFile(), ExpectFileDialog("Open file", path, c.filter, lastFolder));
        EXPECT_EQ(device.Model().data, c.loaded);
        EXPECT_EQ(frame.Editor(), c.loaded);
        EXPECT_EQ(frame.TakeLog(), Lines{"File loaded: " + path});
        lastFolder = wxFileName(path).GetPath();
    }
    // Save As starts where Open was last.
    wxTEST_DIALOG(device.SaveFile(),
                  ExpectFileDialog("Save file", frame.File("g.bin"), BINARY_FILTER, lastFolder));
}

// A damaged S-record file is treated as a damaged Intel HEX file is.
TEST(DeviceFiles, ADamagedSRecordFileLoadsAndSaysWhatWasWrong) {
    DeviceInFrame frame;
    auto& device = frame.Attach<Device24LC02>();
    struct Case {
        std::string text;
        std::string problems;
    };
    // In the first text the S5 record claims 2 data records where there is one. In the second,
    // address 0x0100 lies one past the 256 bytes of the chip and no S9 record follows. The
    // checksums are all right, for example 04 + 11 = 15 and its complement EA, so no checksum
    // problem is listed.
    const std::vector<Case> cases = {
        {"S104000011EA\r\nS5030002FA\r\nS9030000FC\r\n",
         "1 record count that disagrees with the data records"},
        {"S104000011EA\r\nS1040100FFFB\r\n",
         "1 byte beyond the 24LC02 dropped, no end record (the file may be cut short)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = frame.File("damaged.s19");
        WriteWholeFile(path, c.text);
        wxTEST_DIALOG(device.OpenFile(), ExpectFileDialog("Open file", path, S_RECORD_FILTER),
                      ExpectMessageBox("The file was loaded, but it has problems: " + c.problems +
                                           ".\nCheck the memory before writing it.\n" + path,
                                       "Open", wxICON_WARNING));
        EXPECT_EQ(frame.TakeLog(),
                  (Lines{"File loaded: " + path, "The file was loaded with problems: " + c.problems + "."}));
        EXPECT_EQ(device.Model().data[0], 0x11);
        // The editor takes the loaded byte as well: a file with problems counts as loaded, and
        // OpenFile passes its data on.
        EXPECT_EQ(frame.Editor()[0], 0x11);
    }
    // A file without a single S-record is refused with an error box rather than loaded with a
    // warning, and leaves no line in the log.
    const std::string empty = frame.File("empty.srec");
    WriteWholeFile(empty, "no records here\n");
    wxTEST_DIALOG(device.OpenFile(), ExpectFileDialog("Open file", empty, S_RECORD_FILTER),
                  ExpectErrorBox(OpenFailure("the file holds no S-record", empty), "Open"));
    EXPECT_EQ(frame.TakeLog(), Lines{});
}
