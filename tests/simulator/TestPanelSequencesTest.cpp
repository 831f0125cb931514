// The test panel's three procedures, on the default programmer (-1), which
// is the first box of the bench.
#include "SimulatorFixture.h"

namespace {

class TestPanelSequencesTest : public SimulatorTest {
  protected:
    // Takes both answers off the queue here, so the counts and orders checked later start with the
    // test's own commands.
    void OpenFirstBoxWithSupply() {
        QOpenProg(-1);
        QPoweronVdd(100000, 3300);
        EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::OPEN_OK, Answer::POWERON_OK}));
    }
};

TEST_F(TestPanelSequencesTest, ReadI2CProcedure) {
    WriteStandardBench();
    OpenFirstBoxWithSupply();
    std::vector<AnswerCode> scratch(256);
    int32_t count = 0;
    // What comes back is not checked, but the next answer read must be the OK of the speed
    // command.
    AGetBlock(scratch.data(), 100, &count);
    QI2CSetSpeed(1);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QI2CStart(-1);
    QI2CWriteByte(0xA0);
    QI2CWriteByte(0);
    QI2CStart(-1);
    QI2CWriteByte(0xA1);
    ASSERT_EQ(AGetStatus(&count), 1);
    // One answer for each of the five commands since the speed was set: a start gives 0x50000, a
    // written byte 0xC0100, in the order issued.
    ASSERT_GE(count, 5);
    AGetBlock(scratch.data(), 5, &count);
    EXPECT_EQ(std::vector<AnswerCode>(scratch.begin(), scratch.begin() + 5),
              (std::vector<AnswerCode>{0x50000, 0xC0100, 0xC0100, 0x50000, 0xC0100}));
    std::vector<uint8_t> bytes;
    // A pass issues at most one read and takes whatever answers are ready, so asking and receiving
    // overlap; both must reach 256 before the loop ends.
    for (int issued = 0; issued < 256 || bytes.size() < 256;) {
        if (issued < 256) {
            // The last read passes 0 where the others pass -1, and the stop follows directly: an
            // I2C master leaves the final byte unacknowledged before it stops.
            if (++issued == 256) {
                QI2CReadByte(0);
                QI2CStop();
            } else {
                QI2CReadByte(-1);
            }
        }
        ASSERT_EQ(AGetStatus(&count), 1);
        if (count > 0 && bytes.size() < 256) {
            // Asks for no more than the bytes still missing: with 250 in, 6 at most. The answer to
            // the stop thus stays queued for the check after the loop.
            AGetBlock(scratch.data(), static_cast<int32_t>(256 - bytes.size()), &count);
            for (int i = 0; i < count; ++i)
                bytes.push_back(static_cast<uint8_t>(scratch[static_cast<std::size_t>(i)]));
        }
    }
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    EXPECT_EQ(bytes, eeprom24);
}

TEST_F(TestPanelSequencesTest, ReadFlashProcedureShowsTheFirstSevenBytes) {
    WriteStandardBench();
    QOpenProg(SERIAL_M25P80);
    QPoweronVdd(100000, 3300);
    EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::OPEN_OK, Answer::POWERON_OK}));
    QSetActiveLED(4);
    QSetShiftSpeed(2);
    QSetGPIOAnswer(0);
    EXPECT_EQ(Answers(3), (std::vector<AnswerCode>(3, Answer::OK)));
    QSetPins(0x30A);
    QDelay(10000);
    QSetPins(0x200);
    QDelay(1);
    QShiftByte(0xC0, 0);
    for (int i = 0; i < 3; ++i) QShiftByte(0, 0);
    std::vector<AnswerCode> block(16384);
    std::vector<uint8_t> first;
    std::size_t requested = 0, received = 0;
    // Takes 2048 requests of 512 bytes to reach 0x100000. The exact total checked below holds
    // because the pin, delay and shift-out commands add no answers here.
    while (requested < 0x100000 || received < 0x100000) {
        if (requested < 0x100000) {
            QShiftBytes_In(0, 2, 512);
            requested += 512;
        }
        int32_t count = 0;
        ASSERT_EQ(AGetStatus(&count), 1);
        // The first block waits for seven answers because seven are copied from it; later blocks
        // are taken at any size.
        if (count > 0 && (received > 0 || count >= 7)) {
            AGetBlock(block.data(), 16384, &count);
            if (received == 0) first = LowBytes({block.begin(), block.begin() + 7}, true);
            received += static_cast<std::size_t>(count);
        }
    }
    EXPECT_EQ(received, 0x100000u);
    EXPECT_EQ(first, std::vector<uint8_t>(flash.begin(), flash.begin() + 7));
    QSetPins(0x30A);
    QDelay(1000);
    QSetActiveLED(1);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    QSetGPIOAnswer(-1);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
}

TEST_F(TestPanelSequencesTest, OneWireProcedureReadsTheTemperature) {
    bench.WriteBench("[box 0018B2]\nchip = DS18B20\ntemperature = -10.125\n");
    OpenFirstBoxWithSupply();
    QSetGPIOAnswer(0);
    EXPECT_EQ(AGetBlocking(), 0x50000u);
    Q1WireInit();
    Q1WireWriteByte(0xCC, 0);
    Q1WireWriteByte(0x44, 750000);
    Q1WireInit();
    Q1WireWriteByte(0xCC, 0);
    Q1WireWriteByte(0xBE, 0);
    Q1WireReadByte();
    Q1WireReadByte();
    int32_t count = 0;
    ASSERT_EQ(AGetStatus(&count), 1);
    // The two inits and the two reads answer; the writes add nothing.
    ASSERT_EQ(count, 4);
    std::vector<AnswerCode> presence(2);
    AGetBlock(presence.data(), 2, &count);
    EXPECT_EQ(presence, (std::vector<AnswerCode>{0xB0100, 0xB0100}));
    const uint32_t low = AGetBlocking() & 0xFF, high = AGetBlocking() & 0xFF;
    // The sensor counts sixteenths of a degree in two's complement: -10.125 * 16 = -162, which is
    // 0xFF5E in 16 bits, low byte 0x5E first.
    EXPECT_EQ(low + 256 * high, 0xFF5Eu);
    QSetGPIOAnswer(-1);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
}

TEST_F(TestPanelSequencesTest, ProgrammerListInBenchOrder) {
    WriteStandardBench();
    int32_t serials[6] = {};
    int32_t count = -1;
    EXPECT_EQ(AGetProgList(serials, 6, &count), 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::vector<int32_t>(serials, serials + 4),
              (std::vector<int32_t>{SERIAL_24LC02, SERIAL_93LC46B, SERIAL_M25P80, SERIAL_DS18B20}));
    EXPECT_EQ(AGetProgList(serials, 2, &count), 1);
    EXPECT_EQ(count, 2) << "never more than the buffer holds";
}

}  // namespace
