// The M25P80 as a flash programmer against the simulated box: the chip's
// identification before every action, Write with its sector erases, page
// programs and verification, Erase, the chip's refusals and time-outs, and a
// stop at a block, sector or page.
#include <gtest/gtest.h>

#include <map>

#include "BitOrder.h"
#include "ChipOnBench.h"
#include "ExpectedLogs.h"

namespace {
using Bytes = std::vector<unsigned char>;

constexpr std::size_t chipSize = 1048576;
constexpr std::size_t sectorSize = 65536;
// The chip has 1048576 / 65536 = 16 sectors of 256 pages, 4096 pages in all; the expected logs
// below count in these units.
constexpr std::size_t pageSize = 256;
const std::string bench = "[box 00A1B2]\nchip = M25P80\nimage = chip.bin\n";

// Expected logs are put together from these pieces: opening, reading, the steps of the action,
// closing. A write that verifies is followed by the whole of readLog, because the verification
// logs the same lines as a Read.
const Lines opening = OpeningM25P80();
const Lines closing = ClosingM25P80();
const Lines reading = ReadingM25P80();
const Lines readLog = ReadM25P80();

// The instructions the programmer sends, counted on their way into the real
// library: the first byte after S# falls.
class InstructionCounter {
  public:
    // Replaces three of the library's function pointers with the static functions below and keeps
    // the old ones for forwarding. Plain function pointers carry no object, so the calls find
    // their counter through `active`; hence only one counter may exist at a time, and the library
    // object must outlive it.
    explicit InstructionCounter(ProgrammerLibrary& bound) : library(bound) {
        active = this;
        setPins = library.QSetPins;
        shiftByte = library.QShiftByte;
        shiftBytes = library.QShiftBytes;
        library.QSetPins = &SetPins;
        library.QShiftByte = &ShiftByte;
        library.QShiftBytes = &ShiftBytes;
    }
    ~InstructionCounter() {
        library.QSetPins = setPins;
        library.QShiftByte = shiftByte;
        library.QShiftBytes = shiftBytes;
        active = nullptr;
    }
    // A copy would put the pointers back a second time and clear `active` while the first counter
    // is still in use.
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    // An instruction that was not sent counts as 0; the lookup adds no entry to the map.
    int Count(uint8_t instruction) const {
        const auto found = counts.find(instruction);
        return found == counts.end() ? 0 : found->second;
    }

  private:
    static int32_t SetPins(int32_t pins) {
        // Of the two bits masked here, S# is low when the upper is set and the lower clear. A
        // value such as 0x30A has both set, so it does not mark a new frame.
        if ((pins & 0x300) == 0x200) active->selected = true;
        return active->setPins(pins);
    }
    static int32_t ShiftByte(int32_t value, int32_t mode) {
        active->Note(value);
        return active->shiftByte(value, mode);
    }
    static int32_t ShiftBytes(const int32_t* values, int32_t mode, int32_t count) {
        // An empty transfer has no first value to look at and leaves `selected` waiting for the
        // next byte.
        if (count > 0) active->Note(values[0]);
        return active->shiftBytes(values, mode, count);
    }
    void Note(int32_t sent) {
        // Bytes reach the shift functions with their bit order reversed, so Write Enable 0x06
        // arrives as 0x60 and is turned back before it is counted.
        if (selected) ++counts[ReverseBits(static_cast<uint8_t>(sent))];
        // Cleared after the first byte, so that the address and data bytes of the frame are not
        // taken for instructions.
        selected = false;
    }

    static InstructionCounter* active;
    ProgrammerLibrary& library;
    // The library's own functions, to which each intercepted call is passed on with its arguments
    // and result unchanged.
    BexilCommand_QSetPins setPins;
    BexilCommand_QShiftByte shiftByte;
    BexilCommand_QShiftBytes shiftBytes;
    // True from the fall of S# until the first byte that follows it.
    bool selected = false;
    std::map<uint8_t, int> counts;
};
InstructionCounter* InstructionCounter::active = nullptr;

// Records the tasks; asks to stop once `task` has moved `bytes`, as a user's
// Cancel would.
class TaskRecorder : public ProgressSink {
  public:
    explicit TaskRecorder(std::string task = "", std::size_t bytes = 0)
        : stopTask(std::move(task)), stopBytes(bytes) {}
    void Begin(const std::string& task, std::size_t) override { tasks.push_back(task); }
    void Advance(std::size_t done) override {
        if (!tasks.empty() && tasks.back() == stopTask && done >= stopBytes) stop.Request();
    }
    void End() override {}

    std::vector<std::string> tasks;
    // Has an effect only when the caller also hands it to Run, next to the recorder itself.
    StopRequest stop;

  private:
    std::string stopTask;
    std::size_t stopBytes;
};

Bytes Filled(unsigned char value) {
    return Bytes(chipSize, value);
}
}  // namespace

TEST(ChipM25P80Write, EveryActionStopsWhenTheChipDoesNotIdentifyItself) {
    struct Action {
        const char* label;
        // What the log ends with. Verify reports itself as "Verification", so the label alone
        // cannot supply the text.
        std::string after;
    };
    const std::string cause = " failed: no M25P80 found: identification 00 00 00.";
    const std::vector<Action> actions = {{"Read", {"Read" + cause}},
                                         {"Write", {"Write" + cause}},
                                         {"Verify", {"Verification" + cause}},
                                         {"Erase", {"Erase" + cause}}};
    struct Bench {
        const char* what;
        std::string text;
        Bytes image;
    };
    // A chip of another kind gives the same identification, 00 00 00, as no chip, so both benches
    // expect the same log.
    const std::vector<Bench> benches = {
        {"no chip", "[box 00A1B2]\nchip = none\n", {}},
        {"another chip", "[box 00A1B2]\nchip = 93LC46B\nimage = chip.bin\n", Pattern(128, 9)},
    };
    for (const Bench& b : benches) {
        for (const Action& action : actions) {
            SCOPED_TRACE(std::string(b.what) + ", " + action.label);
            // A new box for each of the eight pairs, so that no action starts from what another
            // left behind.
            ChipOnBench box(b.text, b.image);
            auto& device = box.Attach(ChipCatalogue::FlashM25P80());
            box.Editor() = Pattern(chipSize, 8);
            EXPECT_FALSE(box.Run(action.label).Succeeded());
            EXPECT_EQ(box.TakeLog(), NotFoundM25P80({}, "identification 00 00 00", action.after));
            EXPECT_TRUE(box.Editor() == Pattern(chipSize, 8));
            // Only a Write takes the editor's image.
            EXPECT_TRUE(device.data ==
                        (std::string(action.label) == "Write" ? Pattern(chipSize, 8) : Filled(0)));
            box.library.Unload();
            // The refused action must not have altered the other chip's contents, not even for
            // Write and Erase.
            EXPECT_EQ(box.Chip(), b.image);
        }
    }
}

TEST(ChipM25P80Write, WholeImageWrittenReadsBackAndAnErasedChipReadsAllFF) {
    ChipOnBench box(bench, Pattern(chipSize, 1));
    box.Attach(ChipCatalogue::FlashM25P80());
    box.Editor() = Pattern(chipSize, 2);
    TaskRecorder tasks;
    EXPECT_TRUE(box.Run("Write", &tasks).Succeeded());
    // The two patterns differ so widely that every sector needs its erase and every page its
    // program.
    const Lines steps = {"Erasing 16 sectors ...", "Programming 4096 pages ..."};
    EXPECT_EQ(box.TakeLog(), opening + reading + steps + closing + Lines{"Write done."} + readLog +
                                 Lines{"Verification OK."});
    EXPECT_EQ(tasks.tasks, (std::vector<std::string>{"Reading", "Erasing", "Writing", "Verifying"}));

    // Blanks the editor, so that the comparison below can only succeed if Read filled it.
    box.Editor() = Filled(0);
    EXPECT_TRUE(box.Run("Read").Succeeded());
    EXPECT_EQ(box.TakeLog(), readLog);
    EXPECT_TRUE(box.Editor() == Pattern(chipSize, 2));

    // The recorder is used again; without this the list would still start with the write's four
    // tasks.
    tasks.tasks.clear();
    EXPECT_TRUE(box.Run("Erase", &tasks).Succeeded());
    // The erase reads the chip back: it is done only when every byte is 0xFF.
    EXPECT_EQ(box.TakeLog(),
              opening + Lines{"Erasing the whole chip ..."} + reading + closing + Lines{"Erase done."});
    EXPECT_EQ(tasks.tasks, (std::vector<std::string>{"Erasing", "Checking"}));
    EXPECT_TRUE(box.Run("Read").Succeeded());
    EXPECT_TRUE(box.Editor() == Filled(0xFF));
    EXPECT_EQ(box.ShownAliases(), (std::vector<std::string>{"FF", "FF", "1", "FF"}));
    box.library.Unload();
    EXPECT_TRUE(box.Chip() == Filled(0xFF));
}

TEST(ChipM25P80Write, OnlySectorsNeedingItAreErasedAndOnlyChangedPagesProgrammed) {
    const Bytes chip = Pattern(chipSize, 3);
    Bytes cleared = chip;  // bits only go from 1 to 0, in two pages
    // One byte in sector 3 and the last byte of sector 9. Programming can clear bits without an
    // erase, so two page programs are enough.
    cleared[0x30010] = 0x00;
    cleared[0x9FFFF] = 0x00;
    // Sector 5 starts at 0x50000. Turning its even pages to 0xFF needs bits set, which takes an
    // erase. After that the 128 even pages are already right, and only the 128 odd ones are
    // programmed, although just one of them differs from the old contents.
    Bytes setInSectorFive = chip;  // its even pages blank, one bit set on an odd page
    for (std::size_t page = 0; page < sectorSize / pageSize; page += 2)
        std::fill_n(setInSectorFive.begin() + 5 * sectorSize + page * pageSize, pageSize, 0xFF);
    setInSectorFive[5 * sectorSize + pageSize] |= 0x80;
    Bytes threePages = Filled(0xFF);
    // The chip's first page, the last page of sector 7 and the chip's last page, one byte in each.
    // The other pages are blank in the image as well as on the chip and are skipped.
    for (std::size_t address : {0x000000, 0x07FF00, 0x0FFF00}) threePages[address + 5] = 0x12;
    struct Case {
        const char* what;
        Bytes chip;  // empty: an erased chip
        Bytes image;
        int sectorErases;
        int pagePrograms;
        Lines steps;
    };
    const std::vector<Case> cases = {
        {"identical", chip, chip, 0, 0, {}},
        {"bits cleared", chip, cleared, 0, 2, {"Programming 2 pages ..."}},
        {"a bit set in sector 5",
         chip,
         setInSectorFive,
         1,
         128,
         {"Erasing 1 sectors ...", "Programming 128 pages ..."}},
        {"erased chip", {}, threePages, 0, 3, {"Programming 3 pages ..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChipOnBench box(bench, c.chip);
        box.Attach(ChipCatalogue::FlashM25P80());
        box.Editor() = c.image;
        // Made after the box, whose library it hooks, and before the action, so that the write and
        // its verification are both counted.
        InstructionCounter counter(box.library);
        EXPECT_TRUE(box.Run("Write").Succeeded());
        EXPECT_EQ(box.TakeLog(), opening + reading + c.steps + closing + Lines{"Write done."} + readLog +
                                     Lines{"Verification OK."});
        EXPECT_EQ(counter.Count(0xD8), c.sectorErases);
        EXPECT_EQ(counter.Count(0x02), c.pagePrograms);
        // A write must not fall back on the bulk erase.
        EXPECT_EQ(counter.Count(0xC7), 0);
        // For sector 5 that makes 1 + 128 = 129: the chip drops its write enable latch after each
        // erase or program, so one Write Enable cannot serve two steps.
        EXPECT_EQ(counter.Count(0x06), c.sectorErases + c.pagePrograms) << "one Write Enable each";
        box.library.Unload();
        EXPECT_TRUE(box.Chip() == c.image);
    }
}

// A refusal or a time-out ends the action with the chip's status in the log,
// the box closed for the next action, and no verification.
TEST(ChipM25P80Write, ProtectedOrSlowChipIsReportedAndTheBoxIsClosed) {
    const Bytes chip = Pattern(chipSize, 4);
    Bytes topSectorChanged = chip;
    // Lies in sector 15, the one protected by status 0x04. The slow sector erase case needs this
    // flip to set the bit: if it cleared it, a page program alone would do and no erase would be
    // sent.
    topSectorChanged[0xF1234] ^= 0x01;
    Bytes lowSectorChanged = chip;
    // Only clears bits, in sector 0 and in a single page, so the write needs no erase and stays
    // below the protected area.
    lowSectorChanged[0x01234] &= 0x0F;
    struct Case {
        const char* what;
        std::string extra;
        Bytes chip;  // empty: an erased chip
        Bytes image;
        const char* action;
        Lines log;
        bool succeeds;
    };
    // Each slow case sets the simulated cycle beyond the limit named in its log, for example
    // 3100000 us against 3000 ms. Status 0x03 is the busy bit with the write enable latch still
    // set. The slow page program starts on an erased chip, so that no erase comes first, and it
    // fails on the first page: 0 of 4096. The protected chips are refused before any erase or
    // program step is logged.
    const std::vector<Case> cases = {
        {"top sector protected", "status_register = 0x04", chip, topSectorChanged, "Write",
         opening + reading +
             Lines{"The M25P80 is write-protected from address 0x0F0000 (status register 0x04)."} + closing +
             Lines{
                 "Write failed: the M25P80 is write-protected from address 0x0F0000 (status register 0x04); "
                 "the chip was not changed."},
         false},
        {"protection above the changes", "status_register = 0x04", chip, lowSectorChanged, "Write",
         opening + reading + Lines{"Programming 1 pages ..."} + closing + Lines{"Write done."} + readLog +
             Lines{"Verification OK."},
         true},
        {"erase of a protected chip", "status_register = 0x18", chip, chip, "Erase",
         opening + Lines{"The M25P80 is write-protected from address 0x000000 (status register 0x18)."} +
             closing +
             Lines{
                 "Erase failed: the M25P80 is write-protected from address 0x000000 (status register 0x18)."},
         false},
        {"slow page program",
         "write_cycle_us = 100000",
         {},
         chip,
         "Write",
         opening + reading +
             Lines{"Programming 4096 pages ...",
                   "Page program at 0x000000 did not finish within 5 ms (status register 0x03)."} +
             closing +
             Lines{
                 "Write failed: page program at 0x000000 did not finish within 5 ms (status register 0x03); "
                 "the chip is partly programmed (0 of 4096 pages)."},
         false},
        {"slow sector erase", "erase_cycle_us = 3100000", chip, topSectorChanged, "Write",
         opening + reading +
             Lines{"Erasing 1 sectors ...",
                   "Sector erase at 0x0F0000 did not finish within 3000 ms (status register 0x03)."} +
             closing +
             Lines{"Write failed: sector erase at 0x0F0000 did not finish within 3000 ms (status register "
                   "0x03); "
                   "the chip is partly erased (0 of 1 sectors)."},
         false},
        {"slow bulk erase", "erase_cycle_us = 20100000", chip, chip, "Erase",
         opening +
             Lines{"Erasing the whole chip ...",
                   "Bulk erase did not finish within 20000 ms (status register 0x03)."} +
             closing +
             Lines{"Erase failed: bulk erase did not finish within 20000 ms (status register 0x03); "
                   "the chip is partly erased."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChipOnBench box(bench + c.extra + "\n", c.chip);
        box.Attach(ChipCatalogue::FlashM25P80());
        box.Editor() = c.image;
        EXPECT_EQ(box.Run(c.action).Succeeded(), c.succeeds);
        EXPECT_EQ(box.TakeLog(), c.log);
        box.Run("Read");
        // Only the first line counts: a box left open would answer OPEN_ALREADYOPEN here. How the
        // read itself goes on is not judged, as the chip may be one of the slow ones.
        const Lines next = box.TakeLog();
        // Ends the test at once, because front() on an empty list is undefined.
        ASSERT_FALSE(next.empty());
        EXPECT_EQ(next.front(), "OPEN_OK");
    }
}

TEST(ChipM25P80Write, StopEndsCleanlyAtTheNextBlockSectorOrPage) {
    const Bytes chip = Pattern(chipSize, 5);
    const Bytes image = Pattern(chipSize, 6);
    // A stopped action logs no line of its own before the box is closed in the usual way; the word
    // on the cancellation comes after that.
    const Lines cancelled = closing;
    struct Case {
        const char* action;
        const char* task;
        // Progress within `task` at which the stop is requested.
        std::size_t bytes;
        Lines log;
    };
    // The byte counts fall on whole units, so the numbers in the logs follow from them: 2 * 65536
    // bytes are 2 of 16 sectors, and 10 * 256 bytes are 10 of 4096 pages. Stopping a Write while
    // it is still reading leaves the chip unchanged, and the log has to say so.
    const std::vector<Case> cases = {
        {"Read", "Reading", 3 * 16384, opening + reading + cancelled + Lines{"Read cancelled."}},
        {"Verify", "Verifying", 16384, opening + reading + cancelled + Lines{"Verification cancelled."}},
        {"Write", "Reading", 16384,
         opening + reading + cancelled + Lines{"Write cancelled: the chip was not changed."}},
        {"Write", "Erasing", 2 * sectorSize,
         opening + reading + Lines{"Erasing 16 sectors ..."} + cancelled +
             Lines{"Write cancelled after 2 of 16 sectors: the chip is partly erased."}},
        {"Write", "Writing", 10 * pageSize,
         opening + reading + Lines{"Erasing 16 sectors ...", "Programming 4096 pages ..."} + cancelled +
             Lines{"Write cancelled after 10 of 4096 pages: the chip is partly programmed."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " stopped while " + c.task);
        ChipOnBench box(bench, chip);
        auto& device = box.Attach(ChipCatalogue::FlashM25P80());
        box.Editor() = image;
        TaskRecorder stopper(c.task, c.bytes);
        // The recorder goes in twice: as the sink that sees the progress, and through its `stop`
        // as the request the action checks.
        EXPECT_EQ(box.Run(c.action, &stopper, &stopper.stop).result, ActionOutcome::CANCELLED);
        EXPECT_EQ(box.TakeLog(), c.log);
        EXPECT_TRUE(box.Editor() == image) << "the editor keeps the user's image";
        if (std::string(c.action) == "Read") {
            EXPECT_TRUE(device.data == Filled(0)) << "the image is untouched";
        }
        // The box was closed: the next action opens it and reads the chip.
        EXPECT_TRUE(box.Run("Read").Succeeded());
        EXPECT_EQ(box.TakeLog(), readLog);
    }
}

TEST(ChipM25P80Write, VerifyLogsTheFirstDifferencesAndCountsTheRest) {
    const Bytes chip = Pattern(chipSize, 7);
    Bytes image = chip;
    // Flipping a bit always changes the byte, so there are exactly 300 differences; the last, at
    // 299 * 3000 = 897000, is still inside the chip.
    for (std::size_t i = 0; i < 300; ++i) image[i * 3000] ^= 0x40;
    ChipOnBench box(bench, chip);
    box.Attach(ChipCatalogue::FlashM25P80());
    box.Editor() = image;
    const ActionOutcome outcome = box.Run("Verify");
    EXPECT_EQ(outcome.result, ActionOutcome::DIFFERENT);
    // The outcome keeps all the differences; only the log is shortened.
    EXPECT_EQ(outcome.differences.size(), 300u);
    Lines differences = ByteDifferences(image, chip);
    // The log shows the first 256 differences and sums up the rest: 300 - 256 = 44.
    differences.resize(256);
    const Lines summary = {"... and 44 more differences", "Verification failed."};
    EXPECT_EQ(box.TakeLog(), readLog + differences + summary);
}
