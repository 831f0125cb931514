// A whole flash in the memory editor of the running programmer, with real keys:
// typed and pasted bytes reach the device's image, its bit aliases and a saved
// file exactly, undo and redo take them back and forth, and the caption marks
// unsaved changes. The same at 1 MiB and at 16 MiB, the largest chips.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/propgrid/props.h>

#include "Device.h"
#include "DialogExpectations.h"
#include "HexEdit.h"
#include "MemoryWindow.h"
#include "RealInput.h"
#include "ShellFixture.h"
#include "TempFolder.h"

namespace {
using Bytes = std::vector<unsigned char>;

// The size has to be the chip's real capacity in bytes: the image is made with it, and the test
// stops if the editor shows another count.
struct FlashCase {
    const char* chip;
    std::size_t size;
};

// Named by its chip in the test list.
void PrintTo(const FlashCase& c, std::ostream* out) {
    *out << c.chip;
}

class FlashMemoryEditing : public Shell, public testing::WithParamInterface<FlashCase> {
  protected:
    MemoryWindow* Window() const { return frame->currentDevice->memoryWindows[0]; }
    HexEdit* Editor() const { return Window()->hexEdit; }
    bool Marked() const { return Window()->GetTitle().EndsWith(" *"); }
    // The text returned for an unknown name can equal no two-digit value, so a missing alias fails
    // the comparison and names itself in the message.
    wxString Alias(const char* name) const {
        for (wxStringProperty* property : frame->currentDevice->bitAliasProperties)
            if (property->GetLabel() == name) return property->GetValueAsString();
        return "(no alias " + wxString(name) + ")";
    }
    // Waits up to a minute, as one command may have to go through 16 MiB. The effect must not hold
    // before the key is pressed.
    void PressAndWait(int key, int modifiers, const std::function<bool()>& effect, const char* what) {
        Press(key, modifiers);
        ASSERT_TRUE(PumpUntil(effect, 60000)) << what;
    }
};

// The size is the seed, so each run gets the same bytes and a failure can be repeated. Varied
// bytes also show a shift or a swap, which a constant fill would hide.
Bytes RandomBytes(std::size_t size) {
    std::mt19937 random(static_cast<unsigned>(size));
    Bytes bytes(size);
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
    return bytes;
}
}  // namespace

TEST_P(FlashMemoryEditing, TypedAndPastedBytesReachTheImageAndTheFileExactlyAndUndoStepByStep) {
    const FlashCase c = GetParam();
    const Bytes chip = RandomBytes(c.size);
    bench.WriteImage("flash.bin", chip);
    UseBench(std::string("[box 00A1B2]\nchip = ") + c.chip + "\nimage = flash.bin\n");
    WriteConfig(std::string("[Main]\nDevice=") + c.chip + "\n");
    Start();
    ASSERT_EQ(Editor()->ByteCount(), static_cast<int>(c.size));
    Device* device = frame->currentDevice;

    ClickByte(Editor(), 0);
    ASSERT_TRUE(PumpUntil([&] { return Editor()->Cursor() == 0 && HoldsFocus(Editor()); }, 20000));
    // The chip is read first, so that its bytes are the unchanged state which the undos have to
    // return to.
    PressAndWait(
        WXK_F6, 0, [&] { return LogText().Contains("Read done."); }, "F6 did not read the chip");
    // Compared inside ASSERT_TRUE and not with ASSERT_EQ, so that a failure does not print
    // millions of bytes.
    ASSERT_TRUE(Editor()->buffer == chip) << "the read did not show the chip";
    EXPECT_FALSE(Marked());

    // Three steps: digits typed over the first byte, one digit over the last
    // byte's low digit, four bytes pasted a page down.
    Bytes expected = chip;
    expected[0] = 0x5A;
    Type("5A");
    // The cursor counts digits, two to a byte: with 1 MiB the last one is 2 * 0x100000 - 1 =
    // 0x1FFFFF, the low digit of byte 0xFFFFF.
    PressAndWait(
        WXK_END, wxMOD_CONTROL, [&] { return Editor()->Cursor() == 2 * static_cast<int>(c.size) - 1; },
        "Ctrl+End did not reach the last digit");
    EXPECT_TRUE(StatusText(0).Contains(wxString::Format("Address 0x%zx", c.size - 1))) << StatusText(0);
    // One typed digit changes half of the byte: 0xC3 would become 0xC7.
    expected[c.size - 1] = static_cast<unsigned char>((chip[c.size - 1] & 0xF0) | 0x07);
    Type("7");
    PressAndWait(
        WXK_HOME, wxMOD_CONTROL, [&] { return Editor()->Cursor() == 0; }, "Ctrl+Home");
    // A page is one line less than the visible ones. With 20 visible lines of 16 bytes the cursor
    // would move 2 * 19 * 16 = 608 digits, to byte 304.
    const int pageDown = 2 * (Editor()->VisibleLines() - 1) * Editor()->BytesPerLine();
    PressAndWait(
        WXK_PAGEDOWN, 0, [&] { return Editor()->Cursor() == pageDown; }, "Page Down");
    const std::size_t pasteAt = static_cast<std::size_t>(Editor()->Cursor() / 2);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("DE AD BE EF"));
    wxTheClipboard->Close();
    const Bytes pasted = {0xDE, 0xAD, 0xBE, 0xEF};
    std::copy(pasted.begin(), pasted.end(), expected.begin() + static_cast<std::ptrdiff_t>(pasteAt));
    // Waits for the last of the four bytes; the comparison of the whole memory follows.
    PressAndWait(
        'V', wxMOD_CONTROL, [&] { return Editor()->buffer[pasteAt + 3] == 0xEF; }, "Ctrl+V");

    EXPECT_TRUE(Editor()->buffer == expected) << "the editor holds other bytes than the ones typed";
    EXPECT_TRUE(device->Model().data == expected) << "the image holds other bytes than the editor";
    EXPECT_EQ(Alias("first byte"), "5A");
    EXPECT_EQ(Alias("last byte"), wxString::Format("%02X", expected[c.size - 1]));
    EXPECT_TRUE(Marked());

    // Undone step by step to the chip's bytes, in the editor and the image; redone to the edits.
    for (int step = 0; step < 3; ++step) {
        // A full copy, so that a change anywhere counts: the undos touch the pasted bytes, the
        // last byte and the first byte in turn.
        const Bytes now = Editor()->buffer;
        PressAndWait(
            'Z', wxMOD_CONTROL, [&] { return Editor()->buffer != now; }, "a step was not undone");
        EXPECT_TRUE(device->Model().data == Editor()->buffer)
            << "the image did not follow undo step " << step;
    }
    EXPECT_TRUE(Editor()->buffer == chip);
    // The mark has to go by itself when the last edit is undone, without a save or a write.
    EXPECT_FALSE(Marked()) << "back to the chip's bytes the memory is still marked";
    EXPECT_EQ(Alias("first byte"), wxString::Format("%02X", chip[0]));
    for (int step = 0; step < 3; ++step) {
        const Bytes now = Editor()->buffer;
        PressAndWait(
            'Y', wxMOD_CONTROL, [&] { return Editor()->buffer != now; }, "a step was not redone");
    }
    EXPECT_TRUE(Editor()->buffer == expected);
    EXPECT_TRUE(device->Model().data == expected);
    EXPECT_TRUE(Marked());

    const wxString file = home.File("saved.bin");
    wxTEST_DIALOG(
        {
            Press('S', wxMOD_CONTROL);
            PumpUntil([&] { return !Marked(); }, 60000);
        },
        ExpectFileDialog("Save file", file, 0));
    EXPECT_FALSE(Marked()) << "a saved memory is still marked";
    EXPECT_TRUE(ReadWholeFile(file.ToStdString()) == std::string(expected.begin(), expected.end()))
        << "the file holds other bytes than the editor";
}

INSTANTIATE_TEST_SUITE_P(Chips, FlashMemoryEditing,
                         testing::Values(FlashCase{"M25P80", 1u << 20}, FlashCase{"W25Q128", 16u << 20}),
                         [](const testing::TestParamInfo<FlashCase>& row) {
                             // The chip's name becomes part of the test's name, where googletest
                             // allows letters, digits and underscores but no spaces or dashes.
                             return std::string(row.param.chip);
                         });
