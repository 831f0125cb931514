// A stop asked for while an action runs: the action ends at the next block or
// page with the chip left, the box closed and a last line that says it was
// cancelled and what the chip holds; the editor and the image stay as they
// were, and the next action opens the box again.
#include <gtest/gtest.h>

#include <algorithm>

#include "ChipOnBench.h"
#include "ExpectedLogs.h"

namespace {
using Bytes = std::vector<unsigned char>;

Lines LastLines(const Lines& lines, std::size_t n) {
    return Lines(lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end());
}

Bytes Spliced(const Bytes& head, const Bytes& tail, std::size_t headBytes) {
    Bytes bytes = tail;
    std::copy_n(head.begin(), headBytes, bytes.begin());
    return bytes;
}

struct Case {
    const char* what;
    const ChipDescription& (*chip)();
    const char* chipName;
    std::size_t size;
    const char* action;
    const char* stopTask;
    int stopAdvances;
    Lines logEnd;
    // What the chip holds afterwards, from the editor (as the user typed it)
    // and the chip's image before the action.
    Bytes (*chipAfter)(const Bytes& editor, const Bytes& before);
};

const Lines eepromReadEnd = ReadClosing24LC02();
const Lines i2cWriteEnd = WriteClosing24LC02();
const Lines microwireEnd = Lines{"SetPullUpDowns: OK"} + Closing93LC46B();
const std::string programmed = "the chip is partly programmed.";

Bytes Unchanged(const Bytes&, const Bytes& before) {
    return before;
}
}  // namespace

TEST(ChipCancel, StopEndsTheActionAtTheNextBlockWithTheBoxClosedAndTheEditorKept) {
    const std::vector<Case> cases = {
        {"M25P80 read after its first block", ChipCatalogue::FlashM25P80, "M25P80", 1048576, "Read",
         "Reading", 1, ReadingM25P80() + ClosingM25P80() + Lines{"Read cancelled."}, Unchanged},
        {"24LC02 write after three pages", ChipCatalogue::Eeprom24LC02, "24LC02", 256, "Write", "Writing", 3,
         i2cWriteEnd + Lines{"Write cancelled after 3 of 32 pages: " + programmed},
         [](const Bytes& editor, const Bytes& before) { return Spliced(editor, before, 24); }},
        {"24LC02 write at once", ChipCatalogue::Eeprom24LC02, "24LC02", 256, "Write", "Writing", 0,
         i2cWriteEnd + Lines{"Write cancelled: the chip was not changed."}, Unchanged},
        {"24LC02 verify after the write", ChipCatalogue::Eeprom24LC02, "24LC02", 256, "Write", "Reading", 0,
         eepromReadEnd + Lines{"Verification cancelled: the chip is programmed."},
         [](const Bytes& editor, const Bytes&) { return editor; }},
        {"24LC02 read", ChipCatalogue::Eeprom24LC02, "24LC02", 256, "Read", "Reading", 0,
         eepromReadEnd + Lines{"Read cancelled."}, Unchanged},
        {"93LC46B write after five words", ChipCatalogue::Eeprom93LC46B, "93LC46B", 128, "Write", "Writing",
         5, microwireEnd + Lines{"Write cancelled after 5 of 64 words: " + programmed},
         [](const Bytes& editor, const Bytes& before) { return Spliced(SwapWordBytes(editor), before, 10); }},
        {"93LC46B verify after the write", ChipCatalogue::Eeprom93LC46B, "93LC46B", 128, "Write", "Reading",
         0, microwireEnd + Lines{"Verification cancelled: the chip is programmed."},
         [](const Bytes& editor, const Bytes&) { return SwapWordBytes(editor); }},
        {"93LC46B read", ChipCatalogue::Eeprom93LC46B, "93LC46B", 128, "Read", "Reading", 0,
         microwireEnd + Lines{"Read cancelled."}, Unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes before = Pattern(c.size, 1);
        const Bytes editor = Pattern(c.size, 2);
        ChipOnBench box(std::string("[box 00A1B2]\nchip = ") + c.chipName + "\nimage = chip.bin\n", before);
        auto& device = box.Attach(c.chip());
        box.Editor() = editor;
        const Bytes image = device.data;
        box.progress.StopIn(c.stopTask, c.stopAdvances);

        EXPECT_EQ(box.Run(c.action).result, ActionOutcome::CANCELLED);
        EXPECT_EQ(LastLines(box.TakeLog(), c.logEnd.size()), c.logEnd);
        EXPECT_EQ(box.Editor(), editor);
        if (std::string(c.action) == "Read") {
            EXPECT_EQ(device.data, image);
        }
        EXPECT_EQ(box.Chip(), c.chipAfter(editor, before));
        // Every task that began also ended.
        EXPECT_EQ(std::count(box.progress.events.begin(), box.progress.events.end(), "end") * 2,
                  static_cast<std::ptrdiff_t>(box.progress.events.size()));

        // The box was closed: the next action opens it and reads the chip.
        box.stop.Clear();
        box.progress.StopIn("", -1);
        EXPECT_EQ(box.Run("Read").result, ActionOutcome::DONE);
        const Lines log = box.TakeLog();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), "OPEN_OK");
        EXPECT_EQ(log.back(), "Read done.");
        const bool wordsSwapped = std::string(c.chipName) == "93LC46B";
        EXPECT_EQ(box.Editor(), wordsSwapped ? SwapWordBytes(box.Chip()) : box.Chip());
    }
}
