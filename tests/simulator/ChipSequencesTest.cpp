// The programmer application's chip sequences, sent straight to the library:
// they read what the bench image holds and write what they send.
#include <cmath>

#include "SimulatorFixture.h"

namespace {

// Each test starts from a freshly written standard bench, so the fixture's eeprom24, eeprom93 and
// flash describe what the chips hold before the first command. Classes derived from this one must
// call this SetUp before they open a box.
class ChipSequencesTest : public SimulatorTest {
  protected:
    void SetUp() override { WriteStandardBench(); }
};

TEST_F(ChipSequencesTest, EepromReadOf24LC02ReturnsTheBenchImage) {
    EXPECT_EQ(Read24LC02(), eeprom24);
}

TEST_F(ChipSequencesTest, EepromWriteOf24LC02IsReadBackAndKeptInTheImageFile) {
    const std::vector<uint8_t> written = Pattern(256, 9);
    Write24LC02(written);
    EXPECT_EQ(bench.ReadImage("24lc02.bin"), written) << "written back at close";
    EXPECT_EQ(Read24LC02(), written);
}

TEST_F(ChipSequencesTest, EepromReadOf93LC46BReturnsTheBenchWords) {
    EXPECT_EQ(Read93LC46B(), eeprom93);
    EXPECT_EQ(Read93LC46B(2500), eeprom93) << "read at the lowest supply";
}

TEST_F(ChipSequencesTest, EepromWriteOf93LC46BIsReadBackAndKeptInTheImageFile) {
    std::vector<uint8_t> written = Pattern(128, 5);
    // The image file keeps each word low byte first, so bytes 0x34, 0x12 are word 0x1234. The two
    // bytes differ on purpose: a swapped order would give 0x3412 and fail the check on word 0
    // below.
    written[0] = 0x34;  // word 0 = 0x1234
    written[1] = 0x12;
    Write93LC46B(written, 5000);
    const std::vector<uint8_t> file = bench.ReadImage("93lc46b.bin");
    EXPECT_EQ(file, written);
    EXPECT_EQ(WordAt(file, 0), 0x1234);
    EXPECT_EQ(Read93LC46B(), written);
}

TEST_F(ChipSequencesTest, MicrowireWriteNeedsEnableAndShowsBusyThenReady) {
    Open(SERIAL_93LC46B);
    QPoweronVdd(20000, 3300);
    QSetGPIOAnswer(0);
    EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::POWERON_OK, Answer::OK}));
    // Sends one WRITE frame of a zero word. QShiftBits sends the lowest bit first, so the address
    // is reversed and moved above the start bit and opcode 01, which make up the 5. Address 1
    // gives 0x80 * 2 | 5 = 0x105, on the wire 1, 01, 000001. The address must stay below 64: the
    // reversed form of 64 would land on the opcode bits. CS falling at the end is what starts the
    // write.
    auto writeWord = [](int address) {
        QSetPins(0x300);
        QShiftBits((ReverseBits(static_cast<uint8_t>(address)) * 2) | 5, 0, 9);
        QShiftBits(0, 0, 8);
        QShiftBits(0, 0, 8);
        QSetPins(0x200);
    };
    QSetPins(0x20A);
    writeWord(1);  // write-disabled after power-up: ignored
    QSetPins(0x300);
    QGetPins();  // no write under way: DO floats (low)
    // CS has to fall and rise again here, because the chip takes a new start bit only in a new
    // frame.
    QSetPins(0x200);
    QSetPins(0x300);
    // Lowest bit first, 0x19 goes out as 1, 00, 110000: start bit, opcode 00 and address bits
    // 0x30.
    QShiftBits(0x19, 0, 9);  // EWEN
    QSetPins(0x200);
    writeWord(2);
    QSetPins(0x300);
    QGetPins();  // busy: DO low
    // Outlasts the write cycle on the virtual clock, so the second look at DO must find the chip
    // ready.
    QDelay(6000);
    QGetPins();  // ready: DO high
    QSetPins(0x200);
    // With GPIO answers off, just the three QGetPins calls answer. Bit 4 is the chip select, held
    // high for every look, and bit 2 is DO: 0x10 is DO low and 0x14 is DO high.
    EXPECT_EQ(Answers(3), (std::vector<AnswerCode>{Answer::GETPINS_CODE | 0x10, Answer::GETPINS_CODE | 0x10,
                                                   Answer::GETPINS_CODE | 0x14}));
    QSetGPIOAnswer(1);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    Close();
    // The image is read after Close, which writes it back. Word 1 must be unchanged, as its frame
    // came before EWEN, and word 2 must be the zero that was sent.
    const std::vector<uint8_t> file = bench.ReadImage("93lc46b.bin");
    EXPECT_EQ(WordAt(file, 1), WordAt(eeprom93, 1));
    EXPECT_EQ(WordAt(file, 2), 0x0000);
}

TEST_F(ChipSequencesTest, WholeFlashReadOfM25P80InBlocks) {
    QOpenProg(SERIAL_M25P80);
    ASSERT_EQ(AGetBlocking(), Answer::OPEN_OK);
    // From here the pin and shift commands queue no answers of their own, so the answers in the
    // read loop are data bytes alone and can be counted exactly.
    QSetGPIOAnswer(0);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QSetActiveLED(5);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QPoweronVdd(20000, 3300);
    EXPECT_EQ(AGetBlocking(), Answer::POWERON_OK);
    QSetShiftSpeed(2);
    QSetPins(0x30A);
    QDelay(100);
    QSetPins(0x200);
    QDelay(1);
    // 0xC0 is the READ opcode 0x03 with its bits reversed, since the byte is shifted out lowest
    // bit first. The three zero address bytes read the same either way round.
    QShiftByte(0xC0, 0);
    for (int i = 0; i < 3; ++i) QShiftByte(0, 0);
    std::vector<uint8_t> read;
    std::vector<AnswerCode> block(16384);
    for (int b = 0; b < 64; ++b) {
        // 32 calls of 512 bytes fill one block of 16384 answers, and 64 blocks make 1048576 bytes,
        // the whole chip. Chip select stays low throughout, so a single READ command streams all
        // of it.
        for (int call = 0; call < 32; ++call) QShiftBytes_In(0, 2, 512);
        int32_t count = 0;
        do {
            // The assertion is also the way out when the queue fails: without it the loop would
            // wait for ever for answers that no longer come.
            ASSERT_EQ(AGetStatus(&count), 1);
        } while (count < 16384);
        AGetBlock(block.data(), 16384, &count);
        ASSERT_EQ(count, 16384);
        // The true is passed for data shifted in over SPI or Microwire, and left out for I2C and
        // 1-Wire reads.
        const std::vector<uint8_t> bytes = LowBytes(block, true);
        read.insert(read.end(), bytes.begin(), bytes.end());
    }
    QSetPins(0x300);
    QSetActiveLED(0);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QSetGPIOAnswer(1);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    Close();
    EXPECT_TRUE(read == flash) << "the 1 MiB read differs from the image";
    // No answer may be left over: a surplus one would mean that some command answered more often
    // than the counts above allow for.
    EXPECT_TRUE(Drain().empty());
}

// ---- 24LC02 and 93LC46B commands beyond the programmer's sequences ----

// A random read with answers on: `count` bytes from `address`.
std::vector<uint8_t> RandomRead24LC02(int address, int count) {
    QI2CStart(1);
    QI2CWriteByte(0xA0);
    QI2CWriteByte(address);
    QI2CStart(1);
    QI2CWriteByte(0xA1);
    // Every byte but the last is acknowledged. Withholding the last acknowledge makes the chip
    // release the data line, so that the stop can be formed.
    for (int i = 0; i < count; ++i) QI2CReadByte(i + 1 < count);
    QI2CStop();
    // Five answers come before the data (start, two bytes, start, one byte) and one after it for
    // the stop, hence count + 6.
    const std::vector<AnswerCode> answers = Answers(count + 6);
    EXPECT_EQ(
        std::vector<AnswerCode>(answers.begin(), answers.begin() + 5),
        (std::vector<AnswerCode>{Answer::OK, Answer::I2C_ACK, Answer::I2C_ACK, Answer::OK, Answer::I2C_ACK}));
    EXPECT_EQ(answers.back(), Answer::OK) << "the stop";
    return LowBytes({answers.begin() + 5, answers.end() - 1});
}

TEST_F(ChipSequencesTest, PageWriteOf24LC02RollsOverInsideThePageAndReadsWrapAtTheEnd) {
    Open(SERIAL_24LC02);
    QPoweronVdd(20000, 3300);
    EXPECT_EQ(AGetBlocking(), Answer::POWERON_OK);
    QI2CStart(1);
    // Device address, memory address 0x1D and six data bytes: eight acknowledged bytes which, with
    // the start, the stop and the delay, make the eleven answers checked below.
    for (int byte : {0xA0, 0x1D, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5}) QI2CWriteByte(byte);
    QI2CStop();
    // The page is written after the stop, and a chip still writing would not acknowledge the reads
    // that follow.
    QDelay(5000);
    EXPECT_EQ(Answers(11),
              (std::vector<AnswerCode>{Answer::OK, Answer::I2C_ACK, Answer::I2C_ACK, Answer::I2C_ACK,
                                       Answer::I2C_ACK, Answer::I2C_ACK, Answer::I2C_ACK, Answer::I2C_ACK,
                                       Answer::I2C_ACK, Answer::OK, Answer::OK}));
    // 0x1D, 0x1E, 0x1F, then round to 0x18 of the same page: 0x1B and 0x1C keep their bytes.
    EXPECT_EQ(RandomRead24LC02(0x18, 8),
              (std::vector<uint8_t>{0xB3, 0xB4, 0xB5, eeprom24[0x1B], eeprom24[0x1C], 0xB0, 0xB1, 0xB2}));
    EXPECT_EQ(RandomRead24LC02(0x20, 1)[0], eeprom24[0x20]) << "the next page is untouched";
    // A read is not held inside a page as a write is: the counter runs through the whole memory
    // and goes from 0xFF to 0x00.
    EXPECT_EQ(RandomRead24LC02(0xFE, 4),
              (std::vector<uint8_t>{eeprom24[0xFE], eeprom24[0xFF], eeprom24[0x00], eeprom24[0x01]}));
}

// Leaves the 93LC46B powered, with chip select low and GPIO answers off, so that Words can count
// on its 128 data bytes being the sole answers. The chip is still write-disabled at this point; a
// test must send EWEN itself.
class MicrowireCommandsTest : public ChipSequencesTest {
  protected:
    void SetUp() override {
        ChipSequencesTest::SetUp();
        Open(SERIAL_93LC46B);
        QPoweronVdd(20000, 3300);
        QSetGPIOAnswer(0);
        EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::POWERON_OK, Answer::OK}));
        QSetShiftSpeed(12);
        QSetPins(0x20A);
    }

    // One frame: start bit, opcode, address (and a data word), then CS low for
    // longer than the longest write cycle.
    static void Command(int opcode, int address, int data = -1) {
        // Bit 8 is the start bit, bits 7 and 6 the opcode and bits 5 to 0 the address, so opcode
        // must be 0 to 3 and address below 64. The loop mirrors the nine bits because QShiftBits
        // sends the lowest first. ERASE of word 5 gives 0x1C5, which is sent as 0x147; EWEN gives
        // 0x130, sent as 0x19.
        const int wire = 0x100 | (opcode << 6) | address;  // most significant bit first on the wire
        int value = 0;
        for (int bit = 0; bit < 9; ++bit) {
            if (wire & (1 << bit)) value |= 1 << (8 - bit);
        }
        QSetPins(0x300);
        QShiftBits(value, 0, 9);
        // A negative data value marks a command without a data word. Zero is a real word and is
        // sent. The high byte goes first, and each byte is mirrored like the command.
        if (data >= 0) {
            QShiftBits(ReverseBits(static_cast<uint8_t>(data >> 8)), 0, 8);
            QShiftBits(ReverseBits(static_cast<uint8_t>(data)), 0, 8);
        }
        QSetPins(0x200);
        QDelay(16000);
    }
    // Reads all 64 words in one frame: the chip moves on to the next word for as long as it is
    // clocked.
    static std::vector<uint16_t> Words() {
        QSetPins(0x300);
        // Lowest bit first, 3 is sent as 1, 10, 000000: start bit, READ and address 0.
        QShiftBits(3, 0, 9);
        QShiftBytes_In(1, 2, 128);
        QSetPins(0x200);
        const std::vector<uint8_t> bytes = LowBytes(Answers(128), true);
        std::vector<uint16_t> words;
        // The wire carries the high byte first, the other way round from the image file: bytes
        // 0x12, 0x34 make 0x1234.
        for (std::size_t word = 0; word < 64; ++word)
            words.push_back(static_cast<uint16_t>(bytes[2 * word] << 8 | bytes[2 * word + 1]));
        return words;
    }
    // With opcode 00 the top two of the six address bits choose the command: 11 enables writes, 10
    // erases all, 01 writes all and 00 disables writes.
    static constexpr int EWEN = 0x30, EWDS = 0x00, ERAL = 0x20, WRAL = 0x10;  // opcode 00, address bits
};

TEST_F(MicrowireCommandsTest, WriteAllEraseEraseAllAndWriteDisable) {
    Command(0, EWEN);
    Command(0, WRAL, 0x1234);
    std::vector<uint16_t> expected(64, 0x1234);
    EXPECT_EQ(Words(), expected) << "WRAL";
    // Opcode 3 is ERASE, which leaves the word at 0xFFFF; opcode 1, used further down, is WRITE.
    Command(3, 5);
    expected[5] = 0xFFFF;
    EXPECT_EQ(Words(), expected) << "ERASE of word 5";
    // Each kind of write is tried after EWDS. The expected words stay as they were, so any command
    // that got through would show: word 6 as 0x0000, word 7 as 0xFFFF, or the whole array as
    // 0xFFFF or 0x5555.
    Command(0, EWDS);
    Command(1, 6, 0x0000);
    Command(3, 7);
    Command(0, ERAL);
    Command(0, WRAL, 0x5555);
    EXPECT_EQ(Words(), expected) << "nothing changes after EWDS";
    Command(0, EWEN);
    Command(0, ERAL);
    EXPECT_EQ(Words(), std::vector<uint16_t>(64, 0xFFFF)) << "ERAL";
}

// ---- M25P80 commands beyond the read, on raw SPI frames ----

class FlashCommandsTest : public ChipSequencesTest {
  protected:
    // GPIO answers are switched off and both answers consumed, so that Frame gets back nothing but
    // the bytes it shifts in. Chip select is left high, because a frame begins with its falling
    // edge.
    void SetUp() override {
        ChipSequencesTest::SetUp();
        Open(SERIAL_M25P80);
        QPoweronVdd(20000, 3300);
        QSetGPIOAnswer(0);
        EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::POWERON_OK, Answer::OK}));
        QSetShiftSpeed(2);
        QSetPins(0x30A);
    }

    // One frame: S# low, bytes out (most significant bit first), `in` bytes read, S# high.
    std::vector<uint8_t> Frame(const std::vector<uint8_t>& out, int in = 0) {
        QSetPins(0x200);
        // QShiftByte sends the lowest bit first while the flash expects the highest first, so each
        // byte is mirrored: 0x9F goes out as 0xF9.
        for (uint8_t byte : out) QShiftByte(ReverseBits(byte), 0);
        if (in > 0) QShiftBytes_In(0, 2, in);
        QSetPins(0x300);
        // Waits for exactly the bytes read, which also brings the test level with the queue. With
        // `in` at 0 there is no data, so callers index the result only when they asked for bytes.
        return LowBytes(Answers(in), true);
    }
    // Bit 0 is set while a write or erase runs, bit 1 is the write enable latch (WEL), bits 2 to 4
    // are the block protect bits and bit 7 is SRWD.
    uint8_t Status() { return Frame({0x05}, 1)[0]; }
    // Polls once per virtual millisecond, so an 8 s bulk erase takes about 8000 rounds. After
    // 100000 rounds it gives up without failing; the checks that follow it have to notice a chip
    // that is still busy.
    void WaitReady() {
        for (int i = 0; i < 100000 && (Status() & 1); ++i) QDelay(1000);
    }
};

TEST_F(FlashCommandsTest, IdentificationAndSignature) {
    // The last byte is the capacity as a power of two: 0x14 is 20, and 2 to the 20th is 1 MiB.
    EXPECT_EQ(Frame({0x9F}, 3), (std::vector<uint8_t>{0x20, 0x20, 0x14}));
    // RES takes three dummy bytes before the signature, which is repeated for as long as the clock
    // runs.
    EXPECT_EQ(Frame({0xAB, 0, 0, 0}, 2), (std::vector<uint8_t>{0x13, 0x13}));
}

TEST_F(FlashCommandsTest, PageProgramNeedsWriteEnableAndWrapsInsideThePage) {
    Frame({0x02, 0x00, 0x01, 0x00, 0x00});  // no WREN: ignored
    EXPECT_EQ(Status(), 0x00);
    EXPECT_EQ(Frame({0x03, 0x00, 0x01, 0x00}, 1)[0], flash[0x100]);

    // Programming can only turn ones into zeros, so the sector is erased first to make the
    // programmed bytes below predictable.
    Frame({0xD8, 0x00, 0x00, 0x00});  // erase sector 0 first (needs WREN too)
    EXPECT_EQ(Status(), 0x00);
    Frame({0x06});
    EXPECT_EQ(Status(), 0x02) << "WEL";
    Frame({0xD8, 0x00, 0x00, 0x00});
    EXPECT_EQ(Status() & 0x03, 0x03) << "busy erasing, WEL until done";
    EXPECT_EQ(Frame({0x9F}, 1)[0], 0x00) << "RDID is not decoded while busy: Q floats (reads low)";
    WaitReady();
    EXPECT_EQ(Status(), 0x00);
    // The four bytes straddle the end of sector 0 at 0xFFFF: two are erased, and the next two,
    // from sector 1, must still match the image.
    EXPECT_EQ(Frame({0x03, 0x00, 0xFF, 0xFE}, 4),
              (std::vector<uint8_t>{0xFF, 0xFF, flash[0x10000], flash[0x10001]}));

    Frame({0x06});
    Frame({0x02, 0x00, 0x00, 0xFE, 0x11, 0x22, 0x33});  // 0xFE, 0xFF, then round to 0x00
    EXPECT_EQ(Status() & 0x01, 0x01);
    WaitReady();
    // Address 0x00 holds the third byte, which wrapped round, and 0x01 is still erased. Had the
    // address run on, 0x33 would be at 0x100.
    EXPECT_EQ(Frame({0x03, 0x00, 0x00, 0x00}, 2), (std::vector<uint8_t>{0x33, 0xFF}));
    // FAST_READ needs one dummy byte after the address, the fifth byte here, before data comes
    // out.
    EXPECT_EQ(Frame({0x0B, 0x00, 0x00, 0xFE, 0x00}, 2), (std::vector<uint8_t>{0x11, 0x22})) << "FAST_READ";
    Frame({0x06});
    // Built by hand because Frame raises chip select straight after whole bytes, and this case
    // needs three stray bits first.
    QSetPins(0x200);
    for (uint8_t byte : {0x02, 0x00, 0x00, 0x01, 0x44}) QShiftByte(ReverseBits(byte), 0);
    QShiftBits(1, 0, 3);  // S# rises off a byte boundary: not programmed
    QSetPins(0x300);
    // Gives a page program that had wrongly started the time to finish, so that the read below
    // would show 0x44 instead of finding a busy chip.
    WaitReady();
    EXPECT_EQ(Frame({0x03, 0x00, 0x00, 0x01}, 1)[0], 0xFF);
    Close();
    const std::vector<uint8_t> file = bench.ReadImage("m25p80.bin");
    EXPECT_EQ(file[0xFE], 0x11);
    EXPECT_EQ(file[0x00], 0x33);
    EXPECT_EQ(file[0x10000], flash[0x10000]) << "only sector 0 erased";
}

TEST_F(FlashCommandsTest, WriteDisableCancelsTheWriteEnable) {
    Frame({0x06});
    EXPECT_EQ(Status(), 0x02);
    Frame({0x04});
    EXPECT_EQ(Status(), 0x00);
    Frame({0x02, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(Status(), 0x00) << "no page program without WEL";
    EXPECT_EQ(Frame({0x03, 0x00, 0x00, 0x00}, 1)[0], flash[0]);
}

TEST_F(FlashCommandsTest, ReadWrapsAtTheEndOfTheMemory) {
    // 0x0FFFFF is the last byte of the 1 MiB array, so the second byte read comes from address 0.
    EXPECT_EQ(Frame({0x03, 0x0F, 0xFF, 0xFF}, 2), (std::vector<uint8_t>{flash[0xFFFFF], flash[0]}));
}

TEST_F(FlashCommandsTest, DeepPowerDownIgnoresEverythingButRes) {
    Frame({0xB9});
    EXPECT_EQ(Frame({0x9F}, 1)[0], 0x00) << "no answer: Q floats";
    // RES is the one command still decoded here. It returns the signature and also wakes the chip,
    // which the RDID on the next line confirms.
    EXPECT_EQ(Frame({0xAB, 0, 0, 0}, 1)[0], 0x13);
    EXPECT_EQ(Frame({0x9F}, 1)[0], 0x20) << "awake again";
}

TEST_F(FlashCommandsTest, BulkEraseAndBlockProtection) {
    Frame({0x06});
    // WRSR changes the block protect bits and, like a program or an erase, needs WREN first and a
    // wait after it.
    Frame({0x01, 0x04});  // BP0: the top sector is protected
    WaitReady();
    EXPECT_EQ(Status(), 0x04);
    Frame({0x06});
    Frame({0xC7});  // refused while any block is protected
    // 0x06 is BP0 (0x04) plus WEL (0x02). A refused command does not use up the write enable, and
    // bit 0 shows that no erase began.
    EXPECT_EQ(Status(), 0x06);
    Frame({0x06});
    Frame({0xD8, 0x0F, 0x00, 0x00});  // protected sector
    EXPECT_EQ(Status() & 0x01, 0x00);
    EXPECT_EQ(Frame({0x03, 0x0F, 0x00, 0x00}, 1)[0], flash[0xF0000]);
    // Bulk erase is accepted once every block protect bit is clear, so the register is set back to
    // 0 before the second try.
    Frame({0x06});
    Frame({0x01, 0x00});
    WaitReady();
    Frame({0x06});
    Frame({0xC7});
    EXPECT_EQ(Status() & 0x01, 0x01);
    WaitReady();
    // An address in sector 5, which nothing else in this test touches, so 0xFF there comes from
    // the bulk erase.
    EXPECT_EQ(Frame({0x03, 0x05, 0x43, 0x21}, 2), (std::vector<uint8_t>{0xFF, 0xFF}));
}

// The typical busy times: the chip is busy just before they end and ready
// just after (each status read itself takes about a microsecond).
TEST_F(FlashCommandsTest, WritesAndErasesTakeTheirTypicalTimesOnTheVirtualClock) {
    struct Case {
        const char* what;
        std::vector<uint8_t> frame;
        int32_t typicalMicroseconds;
    };
    const std::vector<Case> cases = {
        {"page program", {0x02, 0x00, 0x00, 0x00, 0x5A}, 640},
        {"sector erase", {0xD8, 0x01, 0x00, 0x00}, 600000},
        {"bulk erase", {0xC7}, 8000000},
        {"write status register", {0x01, 0x00}, 5000},
    };
    // The cases share one chip, and each ends with status 0, ready for the next WREN. For the page
    // program the status is read about 630 us after the frame and again about 650 us after it, on
    // either side of 640. Each window is some 10 us wide on both sides, so extra commands inside
    // it could move a read across the edge.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame({0x06});
        Frame(c.frame);
        QDelay(c.typicalMicroseconds - 10);
        EXPECT_EQ(Status(), 0x03) << "busy, WEL until done";
        QDelay(20);
        EXPECT_EQ(Status(), 0x00);
    }
}

// Derives from SimulatorTest directly because the bench differs from test to test: OpenWith writes
// it with the extra keys and must be called before Frame or Status.
class FlashBenchTest : public SimulatorTest {
  protected:
    void OpenWith(const std::string& extra) {
        WriteStandardBench("M25P80", extra);
        Open(SERIAL_M25P80);
        QPoweronVdd(20000, 3300);
        QSetGPIOAnswer(0);
        EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::POWERON_OK, Answer::OK}));
        QSetShiftSpeed(2);
        QSetPins(0x30A);
    }
    std::vector<uint8_t> Frame(const std::vector<uint8_t>& out, int in = 0) {
        QSetPins(0x200);
        for (uint8_t byte : out) QShiftByte(ReverseBits(byte), 0);
        if (in > 0) QShiftBytes_In(0, 2, in);
        QSetPins(0x300);
        return LowBytes(Answers(in), true);
    }
    uint8_t Status() { return Frame({0x05}, 1)[0]; }
};

TEST_F(FlashBenchTest, BlockProtectBitsFromTheBenchGuardTheTopSectors) {
    OpenWith("status_register = 0x08");  // BP1: the top two sectors
    EXPECT_EQ(Status(), 0x08);
    for (uint8_t sector : {0x0E, 0x0F}) {
        Frame({0x06});
        // Tries to program a zero at the start of the sector: 0x0E is address 0xE0000 and 0x0F is
        // 0xF0000.
        Frame({0x02, sector, 0x00, 0x00, 0x00});
        EXPECT_EQ(Status(), 0x0A) << "refused: WEL stays set, not busy";
        // Needs no new WREN, since the refused page program left WEL set.
        Frame({0xD8, sector, 0x00, 0x00});
        EXPECT_EQ(Status(), 0x0A);
    }
    Frame({0x06});
    Frame({0x02, 0x0D, 0x00, 0x00, 0x00});
    EXPECT_EQ(Status() & 0x01, 0x01) << "sector 13 is not protected";
    // Longer than the 640 us page program. The byte programmed is 0x00, which reads back as such
    // whatever the page held, so no erase is needed first.
    QDelay(1000);
    EXPECT_EQ(Frame({0x03, 0x0D, 0x00, 0x00}, 1)[0], 0x00);
    EXPECT_EQ(Frame({0x03, 0x0E, 0x00, 0x00}, 1)[0], flash[0xE0000]);
}

struct ProtectionCase {
    const char* name;
    const char* extra;
    uint8_t statusAfterWrite;
};

class FlashProtectionTest : public FlashBenchTest, public testing::WithParamInterface<ProtectionCase> {};

// OpenWith powers the chip with a preset status register, then a WRSR tries to clear it. The
// outcome is judged by the register alone.
TEST_P(FlashProtectionTest, WriteProtectPinWithSrwdRefusesStatusRegisterWrites) {
    OpenWith(GetParam().extra);
    Frame({0x06});
    Frame({0x01, 0x00});
    // Past the 5000 us that an accepted register write takes, so a status of 0 means finished and
    // not merely started.
    QDelay(6000);
    EXPECT_EQ(Status(), GetParam().statusAfterWrite);
}

// 0x9C is SRWD (0x80) with all three block protect bits (0x1C). With the pin low as well, the
// write is refused and WEL stays set: 0x9C | 0x02 = 0x9E. Without either of the two the write goes
// through and leaves 0. The names become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Bench, FlashProtectionTest,
    testing::Values(ProtectionCase{"PinLowAndSrwd", "status_register = 0x9C\nwrite_protect = true", 0x9E},
                    ProtectionCase{"PinHigh", "status_register = 0x9C\nwrite_protect = false", 0x00},
                    ProtectionCase{"NoSrwd", "status_register = 0x1C\nwrite_protect = true", 0x00}),
    [](const testing::TestParamInfo<ProtectionCase>& param) { return param.param.name; });

TEST_F(FlashBenchTest, SlowEraseFromTheBenchOutlastsTheDatasheetMaximum) {
    OpenWith("erase_cycle_us = 4000000");
    Frame({0x06});
    Frame({0xD8, 0x00, 0x00, 0x00});
    QDelay(3000000);
    EXPECT_EQ(Status() & 0x01, 0x01) << "still busy after the 3 s maximum";
    // The two delays add up to the 4 s set in the bench, and the frames sent since the erase began
    // carry the clock just past it.
    QDelay(1000000);
    EXPECT_EQ(Status(), 0x00);
}

// ---- DS18B20 ----

struct TemperatureCase {
    double celsius;
    bool parasite;
    // The temperature in sixteenths of a degree, in two's complement: 25.0625 * 16 = 401 = 0x0191,
    // and -10.125 * 16 = -162 = 0xFF5E.
    uint16_t word;
};

class ThermometerTest : public SimulatorTest, public testing::WithParamInterface<TemperatureCase> {};

TEST_P(ThermometerTest, ConversionGivesTheDatasheetWord) {
    const TemperatureCase& c = GetParam();
    // std::to_string writes six decimals, enough to give a sixteenth of a degree exactly, such as
    // 25.062500.
    bench.WriteBench("[box 0018B2]\nchip = DS18B20\ntemperature = " + std::to_string(c.celsius) +
                     "\nparasite = " + (c.parasite ? "true" : "false") + "\n");
    const std::vector<AnswerCode> answers = ReadDS18B20Answers();
    EXPECT_EQ(answers[0], Answer::_1WIRE_PRESENT);
    EXPECT_EQ(answers[1], Answer::_1WIRE_PRESENT);
    // The upper bits show that this answer is a byte read from the bus and not a presence or error
    // code; the low byte is the data.
    EXPECT_EQ(answers[2] & 0xFFFFFF00u, Answer::_1WIRE);
    // The low byte is sent first, so 0x91 then 0x01 make 0x0191.
    EXPECT_EQ((answers[3] & 0xFF) << 8 | (answers[2] & 0xFF), c.word);
}

// Covers both ends of the range, -55 and 125, and small values on both sides of zero, where a
// wrong sign extension would show: -0.5 is -8 sixteenths, 0xFFF8.
INSTANTIATE_TEST_SUITE_P(
    Temperatures, ThermometerTest,
    testing::Values(TemperatureCase{25.0625, false, 0x0191}, TemperatureCase{-10.125, true, 0xFF5E},
                    TemperatureCase{125, false, 0x07D0}, TemperatureCase{-55, true, 0xFC90},
                    TemperatureCase{0.5, false, 0x0008}, TemperatureCase{-0.5, true, 0xFFF8}),
    [](const testing::TestParamInfo<TemperatureCase>& param) {
        char name[48];
        std::snprintf(name, sizeof name, "Word%04X%s", param.param.word,
                      param.param.parasite ? "Parasite" : "External");
        return std::string(name);
    });

class ThermometerCommandsTest : public SimulatorTest {
  protected:
    // Answers stay on here, unlike in the flash tests, so each byte written brings an OK that has
    // to be consumed.
    void Start(const std::string& keys) {
        bench.WriteBench("[box 0018B2]\nchip = DS18B20\n" + keys);
        Open(SERIAL_DS18B20);
        QPoweronVdd(20000, 3300);
        EXPECT_EQ(AGetBlocking(), Answer::POWERON_OK);
    }
    // Sends a bus reset, the command bytes and then `count` read slots of eight bits. The reset
    // comes first because the device listens for a ROM command only after one. No answers may be
    // waiting, since the first is taken as the presence pulse. A count of 0 just sends the
    // commands.
    std::vector<uint8_t> ReadBytes(const std::vector<uint8_t>& commands, int count) {
        Q1WireInit();
        EXPECT_EQ(AGetBlocking(), Answer::_1WIRE_PRESENT);
        for (uint8_t command : commands) Q1WireWriteByte(command, 0);
        EXPECT_EQ(Answers(static_cast<int>(commands.size())),
                  std::vector<AnswerCode>(commands.size(), Answer::OK));
        for (int i = 0; i < count; ++i) Q1WireReadByte();
        return LowBytes(Answers(count));
    }
};

// The 1-Wire CRC: lowest bit first, starting at 0, with 0x8C as the mirrored polynomial. The
// single byte 0x01 gives 0x5E. `length` leaves out the CRC byte at the end, which the result is
// compared with.
uint8_t Crc8(const std::vector<uint8_t>& bytes, std::size_t length) {
    uint8_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        uint8_t byte = bytes[i];
        for (int bit = 0; bit < 8; ++bit, byte >>= 1) crc = ((crc ^ byte) & 1) ? (crc >> 1) ^ 0x8C : crc >> 1;
    }
    return crc;
}

TEST_F(ThermometerCommandsTest, PowerUpScratchpadAndRomCode) {
    Start("");
    // 0xCC addresses the device without its ROM code and 0xBE reads the scratchpad. The first two
    // bytes are the power-up value 0x0550, which is 1360 sixteenths or 85 degrees.
    const std::vector<uint8_t> scratchpad = ReadBytes({0xCC, 0xBE}, 9);
    EXPECT_EQ(scratchpad, (std::vector<uint8_t>{0x50, 0x05, 0x4B, 0x46, 0x7F, 0xFF, 0x0C, 0x10, 0x1C}));
    const std::vector<uint8_t> rom = ReadBytes({0x33}, 8);
    EXPECT_EQ(rom[0], 0x28);
    EXPECT_EQ(rom[7], Crc8(rom, 7));
    // 0x55 selects by the full ROM code, so the device must recognise its own eight bytes before
    // it answers 0xB4 about its supply.
    const std::vector<uint8_t> matched =
        ReadBytes({0x55, rom[0], rom[1], rom[2], rom[3], rom[4], rom[5], rom[6], rom[7], 0xB4}, 1);
    EXPECT_EQ(matched[0], 0xFF) << "externally powered";
    const std::vector<uint8_t> wrongRom = ReadBytes({0x55, 0x28, 0, 0, 0, 0, 0, 0, 0, 0xBE}, 1);
    EXPECT_EQ(wrongRom[0], 0xFF) << "another device's ROM: silent";
}

// The other family members: their family code, and the DS18S20's half
// degrees with COUNT_REMAIN and COUNT_PER_C and its scratchpad without a
// configuration register.
TEST_F(ThermometerCommandsTest, FamilyMembersAnswerWithTheirFamilyCodeAndScratchpad) {
    struct Case {
        int32_t serial;
        uint8_t familyCode;
        std::vector<uint8_t> powerUp, converted;  // scratchpad bytes 0 to 7
    };
    bench.WriteBench(
        "[box 001820]\nchip = DS18S20\ntemperature = -10.125\n"
        "[box 001822]\nchip = DS1822\ntemperature = -10.125\n");
    // The DS18S20 counts half degrees: 0x00AA is 170 halves, 85 degrees, and 0xFFEC is -20 halves,
    // -10 degrees. The DS1822 uses sixteenths, so its 0xFF5E is -162 / 16 = -10.125.
    const std::vector<Case> cases = {
        {0x001820,
         0x10,
         {0xAA, 0x00, 0x4B, 0x46, 0xFF, 0xFF, 0x0C, 0x10},
         {0xEC, 0xFF, 0x4B, 0x46, 0xFF, 0xFF, 0x0E, 0x10}},  // -10.125: -10 - 0.25 + 2/16
        {0x001822,
         0x22,
         {0x50, 0x05, 0x4B, 0x46, 0x7F, 0xFF, 0x0C, 0x10},
         {0x5E, 0xFF, 0x4B, 0x46, 0x7F, 0xFF, 0x0C, 0x10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        Open(c.serial);
        QPoweronVdd(20000, 3300);
        EXPECT_EQ(AGetBlocking(), Answer::POWERON_OK);
        std::vector<uint8_t> scratchpad = ReadBytes({0xCC, 0xBE}, 9);
        EXPECT_EQ(std::vector<uint8_t>(scratchpad.begin(), scratchpad.begin() + 8), c.powerUp);
        EXPECT_EQ(scratchpad[8], Crc8(scratchpad, 8));
        const std::vector<uint8_t> rom = ReadBytes({0x33}, 8);
        EXPECT_EQ(rom[0], c.familyCode);
        EXPECT_EQ(rom[7], Crc8(rom, 7));
        Q1WireInit();
        Q1WireWriteByte(0xCC, 0);
        Q1WireWriteByte(0x44, 0);
        // The full time of a 12-bit conversion; a read before its end would still find the
        // power-up value.
        QDelay(750000);
        // These four answers must be taken before ReadBytes, which expects the next one to be its
        // own presence pulse.
        EXPECT_EQ(Answers(4),
                  (std::vector<AnswerCode>{Answer::_1WIRE_PRESENT, Answer::OK, Answer::OK, Answer::OK}));
        scratchpad = ReadBytes({0xCC, 0xBE}, 9);
        EXPECT_EQ(std::vector<uint8_t>(scratchpad.begin(), scratchpad.begin() + 8), c.converted);
        EXPECT_EQ(scratchpad[8], Crc8(scratchpad, 8));
        Close();
    }
}

TEST_F(ThermometerCommandsTest, ParasiteConversionNeedsTheStrongPullUp) {
    Start("parasite = true\ntemperature = 30\n");
    Q1WireInit();
    Q1WireWriteByte(0xCC, 0);
    Q1WireWriteByte(0x44, 0);  // no strong pull-up
    QDelay(800000);
    EXPECT_EQ(Answers(4),
              (std::vector<AnswerCode>{Answer::_1WIRE_PRESENT, Answer::OK, Answer::OK, Answer::OK}));
    EXPECT_EQ(ReadBytes({0xCC, 0xBE}, 2), (std::vector<uint8_t>{0x50, 0x05})) << "still 85 degrees C";
    EXPECT_EQ(ReadBytes({0xCC, 0xB4}, 1)[0], 0x00) << "parasite power reads 0";
}

TEST_F(ThermometerCommandsTest, ExternalPowerShowsConversionInReadSlots) {
    Start("temperature = 30\n");
    Q1WireInit();
    Q1WireWriteByte(0xCC, 0);
    Q1WireWriteByte(0x44, 0);
    // The eight read slots finish long before the 750 ms conversion does, so all of them see 0.
    Q1WireReadByte();  // converting: 0s
    QDelay(750000);
    Q1WireReadByte();  // done: 1s
    EXPECT_EQ(Answers(6),
              (std::vector<AnswerCode>{Answer::_1WIRE_PRESENT, Answer::OK, Answer::OK, Answer::_1WIRE | 0x00,
                                       Answer::OK, Answer::_1WIRE | 0xFF}));
    // 30 degrees is 480 sixteenths, 0x01E0, low byte first.
    EXPECT_EQ(ReadBytes({0xCC, 0xBE}, 2), (std::vector<uint8_t>{0xE0, 0x01}));
}

TEST_F(ThermometerCommandsTest, ScratchpadWriteCopyAndRecall) {
    Start("");
    ReadBytes({0xCC, 0x4E, 0x19, 0xF6, 0x1F}, 0);  // TH 25, TL -10, 9 bits
    std::vector<uint8_t> scratchpad = ReadBytes({0xCC, 0xBE}, 9);
    EXPECT_EQ(scratchpad[2], 0x19);
    EXPECT_EQ(scratchpad[3], 0xF6);
    EXPECT_EQ(scratchpad[4], 0x1F);
    EXPECT_EQ(scratchpad[8], Crc8(scratchpad, 8));
    // Copies the three settings to the EEPROM. Other values are then written to the scratchpad, so
    // that getting 0x19 and 0x1F back can only come from the recall by 0xB8.
    ReadBytes({0xCC, 0x48}, 0);
    ReadBytes({0xCC, 0x4E, 0x00, 0x00, 0x7F}, 0);
    ReadBytes({0xCC, 0xB8}, 0);
    scratchpad = ReadBytes({0xCC, 0xBE}, 5);
    EXPECT_EQ(scratchpad[2], 0x19) << "recalled from EEPROM";
    EXPECT_EQ(scratchpad[4], 0x1F);
}

TEST_F(ThermometerCommandsTest, NineBitConversionIsFasterAndCoarser) {
    Start("temperature = 25.0625\n");
    // 0x1F selects 9 bits. The two alarm bytes are sent again with their power-up values because
    // the write always starts at the first of them.
    ReadBytes({0xCC, 0x4E, 0x4B, 0x46, 0x1F}, 0);
    Q1WireInit();
    Q1WireWriteByte(0xCC, 0);
    Q1WireWriteByte(0x44, 0);
    QDelay(94000);
    Q1WireReadByte();
    EXPECT_EQ(Answers(5).back(), Answer::_1WIRE | 0xFF) << "done after 93.75 ms";
    // Half-degree steps drop the lowest three bits: 25.0625 is 0x0191 at 12 bits and 0x0190, 25
    // degrees, at 9.
    EXPECT_EQ(ReadBytes({0xCC, 0xBE}, 2), (std::vector<uint8_t>{0x90, 0x01}));
}

TEST_F(ThermometerCommandsTest, SearchRomByBitBangedSlotsFindsTheOneDevice) {
    Start("");
    const std::vector<uint8_t> rom = ReadBytes({0x33}, 8);
    Q1WireInit();
    Q1WireWriteByte(0xF0, 0);
    // The slots below are made of pin changes and delays, whose answers would get in between those
    // of QGetPins.
    QSetGPIOAnswer(0);
    EXPECT_EQ(Answers(3), (std::vector<AnswerCode>{Answer::_1WIRE_PRESENT, Answer::OK, Answer::OK}));
    constexpr int32_t P_LOW = 0x200, P_RELEASED = 0x100;
    // A low pulse of 2 us opens the slot and the pin is sampled about 12 us after its start, while
    // the device still holds its bit. The last delay lets the slot run out before the next one.
    // AGetBlocking makes the call wait for its own sample.
    auto readSlot = [] {
        QSetPins(P_LOW);
        QDelay(2);
        QSetPins(P_RELEASED);
        QDelay(10);
        QGetPins();
        QDelay(60);
        return ((AGetBlocking() >> 4) & 1u) != 0;  // pin P is bit 4
    };
    // The length of the low pulse carries the bit: 5 us is a 1 and 65 us a 0. Both slots last 70
    // us in all.
    auto writeSlot = [](bool one) {
        QSetPins(P_LOW);
        QDelay(one ? 5 : 65);
        QSetPins(P_RELEASED);
        QDelay(one ? 65 : 5);
    };
    // For each bit, lowest first, the device sends the bit and then its complement, and drops out
    // unless the same bit is written back. With a single device the two reads always differ. One
    // wrong bit makes the later ones meaningless, so the loop asserts.
    for (int bit = 0; bit < 64; ++bit) {
        const bool expected = ((rom[static_cast<std::size_t>(bit / 8)] >> (bit % 8)) & 1u) != 0;
        ASSERT_EQ(readSlot(), expected) << "bit " << bit;
        ASSERT_EQ(readSlot(), !expected) << "complement of bit " << bit;
        writeSlot(expected);
    }
    QSetGPIOAnswer(1);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    // Having matched all 64 bits, the device takes a function command without a reset or a ROM
    // command. 0x50 is the low byte of the power-up temperature.
    Q1WireWriteByte(0xBE, 0);  // the device is selected now
    Q1WireReadByte();
    EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::OK, Answer::_1WIRE | 0x50}));
}

}  // namespace
