// Failing benches by action, for each chip: the whole log, the editor and the
// chip image. An answer that is not the chip's data never reaches the editor,
// a read built on it is never reported as read or verified, and an action
// that failed ends with one line that names the first cause (never "done").
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <optional>

#include "ChipOnBench.h"
#include "ExpectedLogs.h"

namespace {
using Bytes = std::vector<unsigned char>;

const std::string fatal = "FATAL_OVERCURRENTVDD";
const std::string unchanged = "; the chip was not changed.";

// One cell of a table: a bench, the user's editor, an action, and what must
// come of it.
struct Cell {
    std::string what;
    std::string bench;
    Bytes chip;    // the chip's image before; empty: none on the bench
    Bytes editor;  // empty: the device has no memory window
    std::string action;
    Lines log;
    Bytes editorAfter;
    Bytes chipAfter;  // empty: no image file
    // The box cannot store the chip's image (as on a full disk): no file of
    // the process may grow beyond a few bytes while the action runs.
    bool unstorableImage = false;
};

// While it lives, no file of this process grows beyond `bytes`: writing more
// fails with EFBIG (as a full disk fails it with ENOSPC), for root as well.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous{};
    void (*previousHandler)(int);
};

// Where two byte arrays part, instead of a megabyte of output.
void ExpectSameBytes(const Bytes& actual, const Bytes& expected, const char* what) {
    if (actual == expected) return;
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    ADD_FAILURE() << what << ": " << actual.size() << " bytes, expected " << expected.size()
                  << "; first difference at " << (a - actual.begin());
}

void RunCells(const ChipDescription& chip, const std::vector<Cell>& cells) {
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.what);
        ChipOnBench box(cell.bench, cell.chip);
        box.Attach(chip);
        if (!cell.editor.empty()) box.Editor() = cell.editor;
        {
            std::optional<FileSizeLimit> limit;
            if (cell.unstorableImage) limit.emplace(16);
            box.Run(cell.action);
        }
        EXPECT_EQ(box.TakeLog(), cell.log);
        if (!cell.editor.empty()) ExpectSameBytes(box.Editor(), cell.editorAfter, "editor");
        ExpectSameBytes(box.Chip(), cell.chipAfter, "chip");
    }
}

// Image address and the bits there that always read 0.
using StuckBits = std::vector<std::pair<std::size_t, unsigned char>>;

// The first `count` bytes of head, the rest of tail.
Bytes Spliced(const Bytes& head, const Bytes& tail, std::size_t count) {
    Bytes bytes = tail;
    std::copy_n(head.begin(), count, bytes.begin());
    return bytes;
}

Bytes WithStuckBits(Bytes bytes, const StuckBits& stuck) {
    for (const auto& [address, mask] : stuck)
        bytes[address] = static_cast<unsigned char>(bytes[address] & ~mask);
    return bytes;
}

// ---- 24LC02 ----

const std::string eeprom = "[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n";

const I2CAnswers i2cGood;  // a good bench's

// ---- 93LC46B ----

const std::string microwire = "[box 00A1B2]\nchip = 93LC46B\nimage = chip.bin\n";

const ShiftAnswers shiftGood;  // a good bench's

// ---- M25P80 ----

constexpr std::size_t flashSize = 1048576;
const std::string flash = "[box 00A1B2]\nchip = M25P80\nimage = chip.bin\n";

// ---- DS18B20 ----

const std::string thermometer = "[box 00A1B2]\nchip = DS18B20\n";
}  // namespace

// The box vanishes after 108 answers of a read (the open, seven steps and 100
// of the 256 bytes); a Write with verify gives six answers before its read.
TEST(ChipFailingBench, Eeprom24LC02) {
    const Bytes chip = Pattern(256, 1);
    const Bytes editor = Pattern(256, 2);
    const I2CAnswers vanished{"POWERON_OK", "OK", "I2C_ACK", "UNKNOWN", "UNKNOWN"};
    const I2CAnswers overCurrent{"POWERON_OCURR", fatal, fatal, fatal, fatal};
    const I2CAnswers unpowered{"POWERON_WRONG_LEVEL", "OK", "I2C_NACK", "OK", "CLOSE_OK"};
    const I2CAnswers absent{"POWERON_OK", "OK", "I2C_NACK", "OK", "CLOSE_OK"};

    const std::string noChip = "[box 00A1B2]\nchip = none\n";
    const std::string stuck = "stuck_bits = 0x10:0x81, 0xFF:0x01\n";
    Bytes stuckChip = chip;  // the stuck bits set in the image: they read 0
    stuckChip[0x10] = 0xC3;
    stuckChip[0xFF] = 0x81;
    const StuckBits stuckMasks = {{0x10, 0x81}, {0xFF, 0x01}};
    const Bytes stuckRead = WithStuckBits(stuckChip, stuckMasks);
    Bytes stuckEditor = editor;
    stuckEditor[0x10] = 0xFF;
    stuckEditor[0xFF] = 0x01;

    const std::string noAck = "Write failed: the 24LC02 did not acknowledge page 0x00 (I2C_NACK)" + unchanged;
    RunCells(
        ChipCatalogue::Eeprom24LC02(),
        {
            {"vanish, Read", eeprom + "unplug_after = 108\n", chip, editor, "Read",
             Read24LC02(vanished, ReadFailed(vanishedCause)), editor, chip},
            // The open, two steps, the first page with the answers of its write cycle, and part of
            // the second's: the second page never got its stop.
            {"vanish, Write", eeprom + "unplug_after = 80\n", chip, editor, "Write",
             Write24LC02({"POWERON_OK", "OK", "", "", "UNKNOWN"},
                         "Write failed: the box stopped answering; the chip is partly programmed (1 of 32 "
                         "pages)."),
             editor, Spliced(editor, chip, 8)},
            {"vanish, Verify", eeprom + "unplug_after = 108\n", chip, editor, "Verify",
             Read24LC02(vanished, VerifyFailed(vanishedCause)), editor, chip},

            {"over-current, Read", eeprom + "supply_current_ma = 50\n", chip, editor, "Read",
             Read24LC02(overCurrent, ReadFailed(overCurrentCause)), editor, chip},
            {"over-current, Write", eeprom + "supply_current_ma = 50\n", chip, editor, "Write",
             Write24LC02(overCurrent, "Write failed: " + overCurrentCause + unchanged), editor, chip},
            {"over-current, Verify", eeprom + "supply_current_ma = 50\n", chip, editor, "Verify",
             Read24LC02(overCurrent, VerifyFailed(overCurrentCause)), editor, chip},

            {"no chip, Read",
             noChip,
             {},
             editor,
             "Read",
             Read24LC02(absent, ReadFailed("the 24LC02 did not acknowledge its address (I2C_NACK)")),
             editor,
             {}},
            {"no chip, Write", noChip, {}, editor, "Write", Write24LC02(i2cGood, noAck), editor, {}},
            {"no chip, Verify",
             noChip,
             {},
             editor,
             "Verify",
             Read24LC02(absent, VerifyFailed("the 24LC02 did not acknowledge its address (I2C_NACK)")),
             editor,
             {}},
            {"another chip, Write", "[box 00A1B2]\nchip = M25P80\nimage = chip.bin\n", Pattern(1048576, 3),
             editor, "Write", Write24LC02(i2cGood, noAck), editor, Pattern(1048576, 3)},
            {"write cycle that never ends", eeprom + "write_cycle_us = 100000000\n", chip, editor, "Write",
             Write24LC02(i2cGood,
                         "Write failed: the 24LC02 did not finish writing page 0x00 within 5 ms; the chip is "
                         "partly programmed (0 of 32 pages)."),
             editor, chip},

            {"supply too low, Read", eeprom + "vdd_max_mv = 3000\n", chip, editor, "Read",
             Read24LC02(unpowered, ReadFailed(lowSupplyCause)), editor, chip},
            {"supply too low, Write", eeprom + "vdd_max_mv = 3000\n", chip, editor, "Write",
             Write24LC02(unpowered, "Write failed: " + lowSupplyCause + unchanged), editor, chip},
            {"supply too low, Verify", eeprom + "vdd_max_mv = 3000\n", chip, editor, "Verify",
             Read24LC02(unpowered, VerifyFailed(lowSupplyCause)), editor, chip},

            {"write protect, Read", eeprom + "write_protect = true\n", chip, editor, "Read",
             Read24LC02(i2cGood), chip, chip},
            {"write protect, Write", eeprom + "write_protect = true\n", chip, editor, "Write",
             Write24LC02(i2cGood) + Read24LC02(i2cGood) + ByteDifferences(editor, chip) +
                 Lines{"Verification failed."},
             editor, chip},
            {"write protect, Verify", eeprom + "write_protect = true\n", chip, editor, "Verify",
             Read24LC02(i2cGood) + ByteDifferences(editor, chip) + Lines{"Verification failed."}, editor,
             chip},

            {"stuck bits, Read", eeprom + stuck, stuckChip, editor, "Read", Read24LC02(i2cGood), stuckRead,
             stuckChip},
            {"stuck bits, Write", eeprom + stuck, chip, stuckEditor, "Write",
             Write24LC02(i2cGood) + Read24LC02(i2cGood) +
                 Lines{"address 0x10: expected 0xFF, read 0x7E", "address 0xFF: expected 0x01, read 0x00",
                       "Verification failed."},
             stuckEditor, WithStuckBits(stuckEditor, stuckMasks)},
            {"stuck bits, Verify", eeprom + stuck, stuckChip, stuckChip, "Verify",
             Read24LC02(i2cGood) + ByteDifferences(stuckChip, stuckRead) + Lines{"Verification failed."},
             stuckChip, stuckChip},
            {"image that cannot be stored, Write", eeprom, chip, editor, "Write",
             Write24LC02({"POWERON_OK", "OK", "", "", "CLOSE_CANNOTCLOSE"},
                         "Write failed: the box did not close as it should (CLOSE_CANNOTCLOSE)."),
             editor, chip, true},
        });
}

// The box vanishes after 53 answers of a read (the open, three steps, the
// dummy bit and 48 of the 128 bytes), and during the fifth word of a write.
TEST(ChipFailingBench, Microwire93LC46B) {
    const Bytes chip = Pattern(128, 3);    // words low byte first
    const Bytes editor = Pattern(128, 4);  // words high byte first
    const ShiftAnswers vanished{"POWERON_OK", "OK", "UNKNOWN", "UNKNOWN"};
    const ShiftAnswers overCurrent{"POWERON_OCURR", fatal, fatal, fatal};
    const ShiftAnswers unpowered{"POWERON_WRONG_LEVEL", "OK", "OK", "CLOSE_OK"};

    // With DO pulled up, a missing chip reads ones: no dummy 0 before its
    // data, and no BUSY after a word's write.
    const std::string noChip = "[box 00A1B2]\nchip = none\n";
    const std::string noDummy = "no 93LC46B answered: DO showed no dummy 0 before the data";
    const std::string noBusy =
        "Write failed: the 93LC46B did not start writing word 0x00 (no BUSY on DO)" + unchanged;
    const std::string otherChip = "[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n";

    // Word 5's low byte and word 63's high byte (image addresses 0x0A, 0x7F).
    const std::string stuck = "stuck_bits = 0x0A:0x81, 0x7F:0x01\n";
    Bytes stuckChip = chip;
    stuckChip[0x0A] = 0xC3;
    stuckChip[0x7F] = 0x81;
    const StuckBits stuckMasks = {{0x0A, 0x81}, {0x7F, 0x01}};
    const Bytes stuckRead = WithStuckBits(stuckChip, stuckMasks);
    Bytes stuckEditor = editor;
    stuckEditor[11] = 0xFF;   // word 5, low byte
    stuckEditor[126] = 0x01;  // word 63, high byte
    const Bytes written = SwapWordBytes(editor);

    RunCells(
        ChipCatalogue::Eeprom93LC46B(),
        {
            {"vanish, Read", microwire + "unplug_after = 53\n", chip, editor, "Read",
             Read93LC46B(vanished, ReadFailed(vanishedCause)), editor, chip},
            {"vanish, Write", microwire + "unplug_after = 58\n", chip, editor, "Write",
             Write93LC46B(vanished,
                          "Write failed: the box stopped answering; the chip is partly "
                          "programmed (4 of 64 words)."),
             editor, Spliced(written, chip, 8)},
            {"vanish, Verify", microwire + "unplug_after = 53\n", chip, editor, "Verify",
             Read93LC46B(vanished, VerifyFailed(vanishedCause)), editor, chip},

            {"over-current, Read", microwire + "supply_current_ma = 50\n", chip, editor, "Read",
             Read93LC46B(overCurrent, ReadFailed(overCurrentCause)), editor, chip},
            {"over-current, Write", microwire + "supply_current_ma = 50\n", chip, editor, "Write",
             Write93LC46B(overCurrent, "Write failed: " + overCurrentCause + unchanged), editor, chip},
            {"over-current, Verify", microwire + "supply_current_ma = 50\n", chip, editor, "Verify",
             Read93LC46B(overCurrent, VerifyFailed(overCurrentCause)), editor, chip},

            {"no chip, Read",
             noChip,
             {},
             editor,
             "Read",
             Read93LC46B(shiftGood, ReadFailed(noDummy)),
             editor,
             {}},
            {"no chip, Write", noChip, {}, editor, "Write", Write93LC46B(shiftGood, noBusy), editor, {}},
            {"no chip, Verify",
             noChip,
             {},
             editor,
             "Verify",
             Read93LC46B(shiftGood, VerifyFailed(noDummy)),
             editor,
             {}},
            {"another chip, Read", otherChip, Pattern(256, 5), editor, "Read",
             Read93LC46B(shiftGood, ReadFailed(noDummy)), editor, Pattern(256, 5)},
            {"another chip, Write", otherChip, Pattern(256, 5), editor, "Write",
             Write93LC46B(shiftGood, noBusy), editor, Pattern(256, 5)},
            {"write cycle that never ends", microwire + "write_cycle_us = 100000000\n", chip, editor, "Write",
             Write93LC46B(shiftGood,
                          "Write failed: the 93LC46B did not finish writing word 0x00 within "
                          "6 ms; the chip is partly programmed (0 of 64 words)."),
             editor, chip},

            {"supply too low, Read", microwire + "vdd_max_mv = 3000\n", chip, editor, "Read",
             Read93LC46B(unpowered, ReadFailed(lowSupplyCause)), editor, chip},
            {"supply too low, Write", microwire + "vdd_max_mv = 3000\n", chip, editor, "Write",
             Write93LC46B(unpowered, "Write failed: " + lowSupplyCause + unchanged), editor, chip},
            {"supply too low, Verify", microwire + "vdd_max_mv = 3000\n", chip, editor, "Verify",
             Read93LC46B(unpowered, VerifyFailed(lowSupplyCause)), editor, chip},

            {"stuck bits, Read", microwire + stuck, stuckChip, editor, "Read", Read93LC46B(shiftGood),
             SwapWordBytes(stuckRead), stuckChip},
            {"stuck bits, Write", microwire + stuck, chip, stuckEditor, "Write",
             Write93LC46B(shiftGood) + Read93LC46B(shiftGood) +
                 WordDifferences(stuckEditor,
                                 SwapWordBytes(WithStuckBits(SwapWordBytes(stuckEditor), stuckMasks))) +
                 Lines{"Verification failed."},
             stuckEditor, WithStuckBits(SwapWordBytes(stuckEditor), stuckMasks)},
            {"stuck bits, Verify", microwire + stuck, stuckChip, SwapWordBytes(stuckChip), "Verify",
             Read93LC46B(shiftGood) + WordDifferences(SwapWordBytes(stuckChip), SwapWordBytes(stuckRead)) +
                 Lines{"Verification failed."},
             SwapWordBytes(stuckChip), stuckChip},
            {"image that cannot be stored, Write", microwire, chip, editor, "Write",
             Write93LC46B({"POWERON_OK", "OK", "OK", "CLOSE_CANNOTCLOSE"},
                          "Write failed: the box did not close as it should (CLOSE_CANNOTCLOSE)."),
             editor, chip, true},
        });
}

// The box vanishes after the four step answers, three blocks and 100 bytes
// of the fourth. An erase is done only when the chip reads 0xFF everywhere
// afterwards, and only when the box could store it.
TEST(ChipFailingBench, FlashM25P80) {
    const Bytes chip = Pattern(flashSize, 5);
    const Bytes editor = Pattern(flashSize, 6);
    Bytes stuckChip = chip;
    stuckChip[0] = 0xFF;
    stuckChip[flashSize - 1] = 0x80;
    const Bytes stuckRead = WithStuckBits(stuckChip, {{0, 0xFF}, {flashSize - 1, 0x80}});
    const FlashAnswers good{"POWERON_OK", "OK", "OK", "CLOSE_OK"};
    const Lines erasing = {"OPEN_OK",
                           "SetGPIOAnswer: OK",
                           "SetActiveLED: OK",
                           "PoweronVdd: POWERON_OK",
                           "Erasing the whole chip ...",
                           "Reading 1048576 bytes ..."};

    RunCells(
        ChipCatalogue::FlashM25P80(),
        {
            {"vanish", flash + "unplug_after = " + std::to_string(4 + 3 * 16384 + 100) + "\n", chip, editor,
             "Read", ReadM25P80({"POWERON_OK", "UNKNOWN", "UNKNOWN", "UNKNOWN"}, ReadFailed(vanishedCause)),
             editor, chip},
            {"over-current", flash + "supply_current_ma = 50\n", chip, editor, "Read",
             NotFoundM25P80({"POWERON_OCURR", fatal, fatal, fatal},
                            "the box did not answer the identification", ReadFailed(overCurrentCause)),
             editor, chip},
            // An undriven DQ1 reads as zeros: the identification tells it from a chip.
            {"no chip",
             "[box 00A1B2]\nchip = none\n",
             {},
             editor,
             "Read",
             NotFoundM25P80(good, "identification 00 00 00",
                            ReadFailed("no M25P80 found: identification 00 00 00")),
             editor,
             {}},
            {"supply too low", flash + "vdd_max_mv = 3000\n", chip, editor, "Read",
             NotFoundM25P80({"POWERON_WRONG_LEVEL", "OK", "OK", "CLOSE_OK"}, "identification 00 00 00",
                            ReadFailed(lowSupplyCause)),
             editor, chip},
            {"stuck bits", flash + "stuck_bits = 0:0xFF, 0xFFFFF:0x80\n", stuckChip, editor, "Read",
             ReadM25P80(good), stuckRead, stuckChip},
            {"stuck bit, Erase", flash + "stuck_bits = 0x10:0x01\n", chip, editor, "Erase",
             erasing + Lines{"Blank check: address 0x000010 reads 0xFE after the erase.", "SetActiveLED: OK",
                             "SetGPIOAnswer: OK", "CLOSE_OK",
                             "Erase failed: blank check: address 0x000010 reads 0xFE after the erase."},
             editor, WithStuckBits(Bytes(flashSize, 0xFF), {{0x10, 0x01}})},
            {"image that cannot be stored, Erase", flash, chip, editor, "Erase",
             erasing + Lines{"SetActiveLED: OK", "SetGPIOAnswer: OK", "CLOSE_CANNOTCLOSE",
                             "Erase failed: the box did not close as it should (CLOSE_CANNOTCLOSE)."},
             editor, chip, true},
        });
}

// The temperature comes only from two bytes the chip sent. The box vanishes
// after seven answers: both presence pulses and the low byte came, the high
// byte did not.
TEST(ChipFailingBench, ThermometerDS18B20) {
    RunCells(
        ChipCatalogue::ThermometerDS18B20(),
        {
            {"vanish",
             thermometer + "unplug_after = 7\n",
             {},
             {},
             "Read",
             ReadDS18B20(notPresentDS18B20, {"POWERON_OK", "OK", "UNKNOWN", "UNKNOWN"}, noThermometerCause),
             {},
             {}},
            {"over-current",
             thermometer + "supply_current_ma = 50\n",
             {},
             {},
             "Read",
             ReadDS18B20(notPresentDS18B20, {"POWERON_OCURR", fatal, fatal, fatal}, overCurrentCause),
             {},
             {}},
            {"no chip",
             "[box 00A1B2]\nchip = none\n",
             {},
             {},
             "Read",
             ReadDS18B20(notPresentDS18B20, {"POWERON_OK", "OK", "OK", "CLOSE_OK"}, noThermometerCause),
             {},
             {}},
            {"supply too low",
             thermometer + "vdd_max_mv = 3000\n",
             {},
             {},
             "Read",
             ReadDS18B20(notPresentDS18B20, {"POWERON_WRONG_LEVEL", "OK", "OK", "CLOSE_OK"}, lowSupplyCause),
             {},
             {}},
            // On parasite power the chip lives off the data line: its bytes are real.
            {"supply too low, parasite power",
             thermometer + "parasite = true\nvdd_max_mv = 3000\n",
             {},
             {},
             "Read",
             ReadDS18B20("Temperature: 25.1 degrees C", {"POWERON_WRONG_LEVEL", "OK", "OK", "CLOSE_OK"}),
             {},
             {}},
        });
}

// A failed read on one box leaves nothing behind for the next action on
// another: box B vanishes in the middle of its read, and C then gets A's bytes.
TEST(ChipFailingBench, AFailedReadOnOneBoxLeavesNothingForTheNextBox) {
    ChipOnBench box(
        "[box 00000A]\nchip = 24LC02\nimage = a.bin\n"
        "[box 00000B]\nchip = 24LC02\nimage = b.bin\nunplug_after = 20\n"
        "[box 00000C]\nchip = 24LC02\nimage = c.bin\n");
    box.bench.WriteImage("a.bin", Pattern(256, 7));
    box.bench.WriteImage("b.bin", Pattern(256, 8));
    box.bench.WriteImage("c.bin", Pattern(256, 9));
    box.Attach(ChipCatalogue::Eeprom24LC02());

    box.library.programmerSN = 0xA;
    box.Run("Read");
    EXPECT_EQ(box.TakeLog(), Read24LC02(i2cGood));
    EXPECT_EQ(box.Editor(), Pattern(256, 7));

    // The open, seven steps and 12 bytes came; 12 answers were waiting when the box went.
    box.library.programmerSN = 0xB;
    box.Run("Read");
    EXPECT_EQ(box.TakeLog(),
              Read24LC02({"POWERON_OK", "OK", "I2C_ACK", "UNKNOWN", "UNKNOWN"}, ReadFailed(vanishedCause)));
    EXPECT_EQ(box.Editor(), Pattern(256, 7));

    box.library.programmerSN = 0xC;
    box.Run("Write");
    EXPECT_EQ(box.TakeLog(), Write24LC02(i2cGood) + Read24LC02(i2cGood) + Lines{"Verification OK."});
    EXPECT_EQ(box.bench.ReadImage("c.bin"), Pattern(256, 7));
    EXPECT_EQ(box.bench.ReadImage("b.bin"), Pattern(256, 8));
    EXPECT_EQ(box.Editor(), Pattern(256, 7));
}
