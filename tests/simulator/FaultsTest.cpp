// The bench's faults and the chips' electrical limits.
#include "SimulatorFixture.h"

namespace {

// Has no SetUp of its own: each test writes a bench with the fault it needs before it opens a box.
class FaultsTest : public SimulatorTest {};

TEST_F(FaultsTest, UnpluggedBoxStopsTheQueueAndLeavesTheList) {
    WriteStandardBench("93LC46B", "unplug_after = 4");
    Open(SERIAL_93LC46B);      // 1
    QSetGPIOAnswer(0);         // 2
    QPoweronVdd(20000, 3300);  // 3
    QSetShiftSpeed(12);
    // The box has answered the open, the answer switch and the power-on; setting the speed is
    // silent now. The first byte shifted in is thus the fourth and last answer.
    QShiftBytes_In(1, 2, 128);  // the 4th answer, then nothing
    EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::OK, Answer::POWERON_OK}));
    int32_t count = 0;
    // The failure is reported at once, while the byte that arrived before it stays in the queue
    // and can still be fetched.
    EXPECT_EQ(AGetStatus(&count), 0) << "a hardware failure";
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Drain().size(), 1u);
    // Commands sent to the lost box bring no answers, so the blocking read returns all ones
    // instead of waiting.
    QSetGPIOAnswer(1);
    QCloseProg();
    EXPECT_EQ(AGetBlocking(), 0xFFFFFFFFu);
    int32_t serials[8];
    AGetProgList(serials, 8, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::count(serials, serials + count, SERIAL_93LC46B), 0);
    // The box can no longer be found, and this refused open also takes the queue out of its failed
    // state, as the status of 1 below shows.
    QOpenProg(SERIAL_93LC46B);
    EXPECT_EQ(AGetBlocking(), Answer::OPEN_NOTFOUND);
    EXPECT_EQ(AGetStatus(&count), 1) << "the queue works again for the other boxes";
}

TEST_F(FaultsTest, BoxUnpluggedInTheMiddleOfAFlashReadGivesTheBytesBeforeIt) {
    WriteStandardBench("M25P80", "unplug_after = 300");
    Open(SERIAL_M25P80);
    QSetGPIOAnswer(0);
    QPoweronVdd(20000, 3300);
    QSetShiftSpeed(2);
    QSetPins(0x200);
    QShiftByte(0xC0, 0);  // READ, bits reversed
    for (int i = 0; i < 3; ++i) QShiftByte(0, 0);
    // The open, the answer switch and the power-on come to 3 answers, as the silenced shifts add
    // none. Of the 512 bytes asked for, 297 therefore arrive, and they must equal the start of the
    // image.
    const std::size_t before = Drain().size() + 1;  // and the open's
    QShiftBytes_In(0, 2, 512);                      // the 300th answer is the last
    const std::vector<AnswerCode> data = Drain();
    ASSERT_EQ(before + data.size(), 300u);
    EXPECT_EQ(LowBytes(data, true), std::vector<uint8_t>(flash.begin(), flash.begin() + data.size()));
    int32_t count = 0;
    EXPECT_EQ(AGetStatus(&count), 0) << "a hardware failure";
    EXPECT_EQ(count, 0);
}

TEST_F(FaultsTest, WriteProtectedEepromAcknowledgesAndKeepsItsData) {
    WriteStandardBench("24LC02", "write_protect = true");
    Open(SERIAL_24LC02);
    QPoweronVdd(20000, 3300);
    QI2CStart(1);
    for (int byte : {0xA0, 0x00, 0x11, 0x22}) QI2CWriteByte(byte);
    QI2CStop();
    // The chip acknowledges the data bytes as if it would store them, so the protection shows only
    // when the contents are read back.
    EXPECT_EQ(Answers(7),
              (std::vector<AnswerCode>{Answer::POWERON_OK, Answer::OK, Answer::I2C_ACK, Answer::I2C_ACK,
                                       Answer::I2C_ACK, Answer::I2C_ACK, Answer::OK}));
    Close();
    EXPECT_EQ(Read24LC02(), eeprom24);
    EXPECT_EQ(bench.ReadImage("24lc02.bin"), eeprom24);
}

// Each scripted press is seen once, by the first check at or after its
// moment on the virtual clock, however long the box was busy before it.
TEST_F(FaultsTest, ScriptedGoPressesAreEachReportedOnceWhenTheirTimeHasCome) {
    WriteStandardBench("24LC02", "go_presses = 0.5, 0.6, 3");
    Open(SERIAL_24LC02);
    // Queues one button check and waits for its answer, so each call sees the presses due at that
    // point of the virtual clock.
    const auto check = [] {
        QCheckGoButton();
        return AGetBlocking() == Answer::GO_BUTTON_PRESSED;
    };
    const auto wait = [](int32_t microseconds) {
        QDelay(microseconds);
        EXPECT_EQ(AGetBlocking(), Answer::OK);
    };
    EXPECT_FALSE(check()) << "at 0 s";
    wait(499000);
    EXPECT_FALSE(check()) << "just before 0.5 s";
    // Brings the delays to exactly 500000 us, the time of the first press.
    wait(1000);
    EXPECT_TRUE(check()) << "at 0.5 s";
    EXPECT_FALSE(check()) << "the press at 0.5 s is reported once";
    // The clock is now past 2.5 s: the press at 0.6 s is overdue and is reported, while the one at
    // 3 s is not yet due.
    wait(2000000);
    EXPECT_TRUE(check()) << "0.6 s, missed while busy, still counts";
    EXPECT_FALSE(check());
    wait(1000000);
    EXPECT_TRUE(check()) << "3 s";
    wait(100000000);
    EXPECT_FALSE(check()) << "no presses after the last";
}

TEST_F(FaultsTest, StuckBitsAlwaysReadZero) {
    // Each entry is an address and a mask of the bits held at 0. With 0xFF written, address 0x10
    // reads 0xFF & ~0x81 = 0x7E and address 3 reads 0xF0. Address 4 is not listed and keeps every
    // bit.
    WriteStandardBench("24LC02", "stuck_bits = 0x10:0x81, 3:0x0F");
    Write24LC02(std::vector<uint8_t>(256, 0xFF));
    const std::vector<uint8_t> read = Read24LC02();
    EXPECT_EQ(read[0x10], 0x7E);
    EXPECT_EQ(read[3], 0xF0);
    EXPECT_EQ(read[4], 0xFF);
}

TEST_F(FaultsTest, SlowWriteCycleLosesThePagesThatFollowTooSoon) {
    // The write cycle is made longer than the pause the programmer's sequence leaves between
    // pages, so page 1 reaches a chip that ignores it and keeps its old bytes.
    WriteStandardBench("24LC02", "write_cycle_us = 6000");
    const std::vector<uint8_t> written(256, 0x00);
    Write24LC02(written);
    const std::vector<uint8_t> read = Read24LC02();
    EXPECT_EQ(std::vector<uint8_t>(read.begin(), read.begin() + 8), std::vector<uint8_t>(8, 0x00));
    EXPECT_EQ(std::vector<uint8_t>(read.begin() + 8, read.begin() + 16),
              std::vector<uint8_t>(eeprom24.begin() + 8, eeprom24.begin() + 16))
        << "page 1 started while page 0 was still being written";
}

TEST_F(FaultsTest, BusyEepromDoesNotAcknowledge) {
    WriteStandardBench();
    Open(SERIAL_24LC02);
    QPoweronVdd(20000, 3300);
    QI2CStart(1);
    for (int byte : {0xA0, 0x00, 0x11}) QI2CWriteByte(byte);
    QI2CStop();
    QI2CStart(1);
    QI2CWriteByte(0xA0);  // polled at once: busy
    // By the end of this delay the write is over, so the same address byte that was refused is now
    // acknowledged.
    QDelay(5000);
    QI2CStart(1);
    QI2CWriteByte(0xA0);
    EXPECT_EQ(Drain(), (std::vector<AnswerCode>{Answer::POWERON_OK, Answer::OK, Answer::I2C_ACK,
                                                Answer::I2C_ACK, Answer::I2C_ACK, Answer::OK, Answer::OK,
                                                Answer::I2C_NACK, Answer::OK, Answer::OK, Answer::I2C_ACK}));
}

TEST_F(FaultsTest, OverCurrentTripsTheFatalStateUntilCleared) {
    WriteStandardBench("24LC02", "supply_current_ma = 25");
    Open(SERIAL_24LC02);
    // The limit is in microamperes: 20000 is 20 mA, less than the 25 mA the bench makes the chip
    // draw.
    QPoweronVdd(20000, 3300);
    EXPECT_EQ(AGetBlocking(), Answer::POWERON_OCURR);
    QCheckSupplyVoltage();
    QSetGPIOAnswer(0);  // refused, yet the mode follows
    QSetPins(0x5555);   // silenced: no answer, not even the fatal flag
    QShiftBytes_In(0, 2, 2);
    QCloseProg();
    QOpenProg(SERIAL_24LC02);
    // Six fatal answers: one each for the voltage check, the answer switch, the close and the
    // open, and two for the bytes shifted in. QSetPins adds none.
    EXPECT_EQ(Drain(), std::vector<AnswerCode>(6, Answer::FATAL_OVERCURRENTVDD));
    EXPECT_EQ(AClearFatalError(), 1);
    Open(SERIAL_24LC02);
    QCheckSupplyVoltage();
    QPoweronVdd(100000, 3300);
    EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::SUPPLY_VOLTAGE_CODE, Answer::POWERON_OK}))
        << "supplies were switched off; a 100 mA limit carries 25 mA";
}

// A box on a weak port: asked for more than its supply reaches it answers
// that the level is wrong and leaves the chip unpowered.
TEST_F(FaultsTest, WeakSupplyRefusesALevelAboveItsCeiling) {
    WriteStandardBench("24LC02", "vdd_max_mv = 3000");
    Open(SERIAL_24LC02);
    QPoweronVdd(20000, 3300);
    // The voltage answer carries tenths of a volt in its low bits: nothing after the refused
    // power-on, and 30 after the one at 3000 mV.
    QCheckSupplyVoltage();
    QI2CStart(1);
    QI2CWriteByte(0xA0);
    QPoweronVdd(20000, 3000);
    QCheckSupplyVoltage();
    QI2CStart(1);
    QI2CWriteByte(0xA0);
    EXPECT_EQ(Drain(),
              (std::vector<AnswerCode>{Answer::POWERON_WRONG_LEVEL, Answer::SUPPLY_VOLTAGE_CODE, Answer::OK,
                                       Answer::I2C_NACK, Answer::POWERON_OK, Answer::SUPPLY_VOLTAGE_CODE | 30,
                                       Answer::OK, Answer::I2C_ACK}));
}

TEST_F(FaultsTest, VppOverCurrent) {
    WriteStandardBench("93LC46B", "vpp_current_ma = 60");
    Open(SERIAL_93LC46B);
    QPoweronVpp(12000);
    // The trip at power-on is reported by its own code, and the next command then finds the box in
    // the fatal state.
    QGetPins();
    EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::VPP_OCURR, Answer::FATAL_OVERCURRENTVPP}));
}

TEST_F(FaultsTest, ChipsWithoutUsableSupplyDoNotAnswer) {
    bench.WriteBench(
        "[box 00A1B2]\nchip = 24LC02\n[box 0018B2]\nchip = DS18B20\n[box 0025F0]\nchip = M25P80\n");
    Open(SERIAL_24LC02);
    QI2CStart(1);
    QI2CWriteByte(0xA0);  // no supply
    // The power-on itself succeeds at 2000 mV, as the box can supply that level. It is the missing
    // acknowledge that shows the chip is not working.
    QPoweronVdd(20000, 2000);
    QI2CStart(1);
    QI2CWriteByte(0xA0);  // below 2.5 V
    QPoweronVdd(20000, 2500);
    QI2CStart(1);
    QI2CWriteByte(0xA0);
    EXPECT_EQ(Drain(),
              (std::vector<AnswerCode>{Answer::OK, Answer::I2C_NACK, Answer::POWERON_OK, Answer::OK,
                                       Answer::I2C_NACK, Answer::POWERON_OK, Answer::OK, Answer::I2C_ACK}));
    Close();
    Open(SERIAL_DS18B20);
    Q1WireInit();
    QPoweronVdd(20000, 3300);
    Q1WireInit();
    EXPECT_EQ(Answers(3), (std::vector<AnswerCode>{Answer::_1WIRE_NOT_PRESENT, Answer::POWERON_OK,
                                                   Answer::_1WIRE_PRESENT}));
    Close();
    Open(SERIAL_M25P80);
    QPoweronVdd(20000, 5000);  // above the flash's 3.6 V
    QSetPins(0x30A);
    QSetPins(0x200);
    QShiftByte(ReverseBits(0x9F), 0);
    QShiftBytes_In(0, 2, 1);
    // Answers were left on, so the queue also holds those of the pin and shift commands; the data
    // byte is the last.
    EXPECT_EQ(Drain().back(), Answer::SHIFT_BYTE_OUTIN_CODE | 0x00) << "Q floats";
}

struct ClockCase {
    const char* name;
    // The code passed to QSetShiftSpeed; here the lower codes are the faster clocks.
    int code;
    bool garbage;
};

class FlashClockTest : public SimulatorTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(FlashClockTest, ReadBeyondTwentyMegahertzReadsGarbage) {
    WriteStandardBench();
    Open(SERIAL_M25P80);
    QPoweronVdd(20000, 3300);
    QSetShiftSpeed(GetParam().code);
    QSetPins(0x30A);
    QSetPins(0x200);
    for (int byte : {0x03, 0x00, 0x00, 0x00}) QShiftByte(ReverseBits(static_cast<uint8_t>(byte)), 0);
    QShiftBytes_In(0, 2, 64);
    const std::vector<AnswerCode> answers = Drain();
    // The 64 data bytes are the last answers in the queue; those of the set-up commands come
    // before them and are skipped.
    const std::vector<uint8_t> read = LowBytes({answers.end() - 64, answers.end()}, true);
    // Compares two truth values: whether the bytes differ from the image, and whether they should.
    // The cases at codes 2 and 12 thus also prove that the same sequence reads correctly at a
    // permitted clock.
    EXPECT_EQ(read != std::vector<uint8_t>(flash.begin(), flash.begin() + 64), GetParam().garbage);
}

INSTANTIATE_TEST_SUITE_P(Codes, FlashClockTest,
                         testing::Values(ClockCase{"Code0", 0, true}, ClockCase{"Code1", 1, true},
                                         ClockCase{"Code2", 2, false}, ClockCase{"Code12", 12, false}),
                         [](const testing::TestParamInfo<ClockCase>& param) { return param.param.name; });

TEST_F(FaultsTest, MicrowireAndI2CClocksBeyondTheChipsReadGarbage) {
    WriteStandardBench();
    QOpenProg(SERIAL_93LC46B);  // Read93LC46B opens again: close first
    QCloseProg();
    Drain();
    // 93LC46B: code 9 is 2.5 MHz, over its 2 MHz.
    Open(SERIAL_93LC46B);
    QPoweronVdd(20000, 3300);
    QSetShiftSpeed(9);
    QSetPins(0x20A);
    QSetPins(0x300);
    QShiftBits(3, 0, 9);
    QShiftBytes_In(1, 2, 16);
    std::vector<AnswerCode> answers = Drain();
    // The wire brings the high byte of word 0 first, while the image keeps the low byte first, so
    // the first byte read belongs to eeprom93[1].
    EXPECT_NE(LowBytes({answers.end() - 16, answers.end()}, true)[0], eeprom93[1]);
    Close();
    // 24LC02: I2C code 2 is 1 MHz, over its 400 kHz.
    Open(SERIAL_24LC02);
    QPoweronVdd(20000, 3300);
    QI2CSetSpeed(2);
    QI2CStart(1);
    // Reads without setting an address, so the chip uses its own counter, which stands at 0 after
    // power-up; hence the comparison with the first 16 bytes.
    QI2CWriteByte(0xA1);
    for (int i = 0; i < 16; ++i) QI2CReadByte(i < 15);
    answers = Drain();
    EXPECT_NE(LowBytes({answers.end() - 16, answers.end()}),
              std::vector<uint8_t>(eeprom24.begin(), eeprom24.begin() + 16));
}

}  // namespace
