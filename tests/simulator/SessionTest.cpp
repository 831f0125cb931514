// Opening and closing, the answer mode, argument checks, supplies, pins and
// the analyser.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "SimulatorFixture.h"

namespace {

// Runs the library's calls against a simulated bench and compares the answers they queue with
// expected lists. Commands append their answers in call order and the tests take them off
// afterwards, so each test must account for every earlier answer before it can trust the next one.
// Nearly all tests first open a box by serial number, and some close and reopen it to see which
// settings last. The bench gets two extra settings, a pressed button and a line of I2C traffic,
// which the open test and the analyser test rely on.
class SessionTest : public SimulatorTest {
  protected:
    void SetUp() override {
        WriteStandardBench("24LC02", "go_button = pressed\ni2c_traffic = S A0 00 S A1 R N P");
    }
};

TEST_F(SessionTest, EmptyQueue) {
    EXPECT_EQ(AGetBlocking(), 0xFFFFFFFFu) << "never waits";
    // A preset value, as is the -1 below: the count of 0 can then only come from the call itself.
    AnswerCode answer = 7;
    EXPECT_EQ(AGet(&answer), 0);
    int32_t count = -1;
    EXPECT_EQ(AGetStatus(&count), 1);
    EXPECT_EQ(count, 0);
}

TEST_F(SessionTest, CommandsBeforeOpenAnswerNotOpened) {
    QPoweronVdd(20000, 3300);
    QSetPins(0x5555);
    QGetPins();
    QShiftBytes_In(0, 2, 3);
    QCloseProg();
    // Seven answers from five calls: the three-byte read owes one answer per byte even when
    // refused, so 1 + 1 + 1 + 3 + 1.
    EXPECT_EQ(Drain(), std::vector<AnswerCode>(7, Answer::NOT_OPENED));
}

TEST_F(SessionTest, OpenAnswers) {
    QOpenProg(0x123456);
    EXPECT_EQ(AGetBlocking(), Answer::OPEN_NOTFOUND);
    Open(SERIAL_93LC46B);
    QOpenProg(SERIAL_93LC46B);
    EXPECT_EQ(AGetBlocking(), Answer::OPEN_ALREADYOPEN);
    Close();
    QOpenProg(-1);
    EXPECT_EQ(AGetBlocking(), Answer::OPEN_OK) << "the default programmer is the first box";
    QCheckGoButton();
    // Also shows which box -1 picked, since the button was set to pressed for the 24LC02 box.
    EXPECT_EQ(AGetBlocking(), Answer::GO_BUTTON_PRESSED) << "the 24LC02 box's button";
}

// A forked child opens the box and holds it while the parent tries. The two pipes fix the order:
// the child reports its open before the parent's attempt, then waits for a byte before it ends.
TEST_F(SessionTest, BoxHeldByAnotherProcessCannotBeOpened) {
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QOpenProg(SERIAL_M25P80);
        const char opened = AGetBlocking() == Answer::OPEN_OK ? 'y' : 'n';
        ssize_t ignored = write(toParent[1], &opened, 1);
        char go;
        ignored = read(toChild[0], &go, 1);
        (void)ignored;
        // Ends without QCloseProg, so the box has to come free through the end of the process
        // alone. Returning instead would let the child run on through the parent's remaining
        // tests.
        _exit(0);
    }
    char opened = 0;
    // Blocks until the child has tried its open; without this the parent could get the box first.
    ASSERT_EQ(read(toParent[0], &opened, 1), 1);
    EXPECT_EQ(opened, 'y');
    QOpenProg(SERIAL_M25P80);
    EXPECT_EQ(AGetBlocking(), Answer::OPEN_CANNOTOPEN);
    ASSERT_EQ(write(toChild[1], "x", 1), 1);
    int status = 0;
    // The child must be gone, not merely told to go, before the next open can be expected to
    // succeed.
    waitpid(child, &status, 0);
    QOpenProg(SERIAL_M25P80);
    EXPECT_EQ(AGetBlocking(), Answer::OPEN_OK) << "free again once that process is gone";
}

TEST_F(SessionTest, CloseSwitchesSuppliesOffAndReleasesThePins) {
    Open(SERIAL_93LC46B);
    QPoweronVdd(20000, 3300);
    QPoweronVpp(9000);
    QSetPins(0xFFFF);
    QGetPins();
    QCheckSupplyVoltage();
    // All eight pins read high (0xFF), and the supply is reported in tenths of a volt: 3300 mV
    // gives 33.
    EXPECT_EQ(Answers(5),
              (std::vector<AnswerCode>{Answer::POWERON_OK, Answer::VPP_OK, Answer::OK,
                                       Answer::GETPINS_CODE | 0xFF, Answer::SUPPLY_VOLTAGE_CODE | 33}));
    Close();
    Open(SERIAL_93LC46B);
    QGetPins();
    QCheckSupplyVoltage();
    // Bare codes with no value bits: every pin reads low and the supply reads 0 V, although
    // nothing was switched off explicitly before the close.
    EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::GETPINS_CODE, Answer::SUPPLY_VOLTAGE_CODE}));
}

TEST_F(SessionTest, PinLevelsAndPullUps) {
    Open(SERIAL_DS18B20);
    // Two bits per pin, the highest pin in the top pair: 11 drives high, 10 drives low, 01 is high
    // impedance. 0xD556 is 11 01 01 01 01 01 01 10, so only bit 7 reads back high, as 0x80.
    QSetPins(0xD556);  // D low, T high, the rest high impedance
    QGetPins();
    // Pairs again: 10 in the pair of bit 3 pulls that pin up, so the reading goes from 0x80 to
    // 0x88 until the pull-up is removed.
    QSetPullUpDowns(0x80);  // L
    QGetPins();
    QSetPullUpDowns(0);
    QGetPins();
    EXPECT_EQ(Answers(6), (std::vector<AnswerCode>{Answer::OK, Answer::GETPINS_CODE | 0x80, Answer::OK,
                                                   Answer::GETPINS_CODE | 0x88, Answer::OK,
                                                   Answer::GETPINS_CODE | 0x80}));
}

TEST_F(SessionTest, GpioAnswerModeSilencesExactlyTheListedCommands) {
    struct Command {
        const char* name;
        std::function<void()> call;
        bool silenced;
    };
    // QSetGPIOAnswer(0) has to stay last: in the pass with answers on it turns them off again, and
    // any silenced command after it would then answer nothing.
    const std::vector<Command> commands = {
        {"QSetPins", [] { QSetPins(0x5555); }, true},
        {"QDelay", [] { QDelay(1); }, true},
        {"QSetShiftSpeed", [] { QSetShiftSpeed(12); }, true},
        {"QShiftByte", [] { QShiftByte(0, 0); }, true},
        {"QShiftBits", [] { QShiftBits(0, 0, 3); }, true},
        {"QI2CStart", [] { QI2CStart(1); }, true},
        {"QI2CWriteByte", [] { QI2CWriteByte(0x55); }, true},
        {"QI2CStop", [] { QI2CStop(); }, true},
        {"Q1WireWriteByte", [] { Q1WireWriteByte(0, 0); }, true},
        {"QPoweronVdd", [] { QPoweronVdd(20000, 3300); }, false},
        {"QSetActiveLED", [] { QSetActiveLED(2); }, false},
        {"QSetPullUpDowns", [] { QSetPullUpDowns(0); }, false},
        {"QGetPins", [] { QGetPins(); }, false},
        {"QCheckGoButton", [] { QCheckGoButton(); }, false},
        {"QCheckSupplyVoltage", [] { QCheckSupplyVoltage(); }, false},
        {"QI2CSetSpeed", [] { QI2CSetSpeed(0); }, false},
        {"QI2CReadByte", [] { QI2CReadByte(0); }, false},
        {"Q1WireInit", [] { Q1WireInit(); }, false},
        {"Q1WireReadByte", [] { Q1WireReadByte(); }, false},
        {"QShiftByte_OutIn", [] { QShiftByte_OutIn(0, 0, 2); }, false},
        {"QShiftBytes",
         [] {
             // Two bytes go out, yet the call counts as one answer, unlike QShiftBytes_In, which
             // answers per byte and is therefore asked for just one.
             const int32_t values[2] = {1, 2};
             QShiftBytes(values, 0, 2);
         },
         false},
        {"QShiftBytes_In", [] { QShiftBytes_In(0, 2, 1); }, false},
        {"QPoweroffVpp", [] { QPoweroffVpp(); }, false},
        {"QSetGPIOAnswer", [] { QSetGPIOAnswer(0); }, false},
    };
    Open(SERIAL_24LC02);
    QSetGPIOAnswer(0);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    for (const Command& command : commands) {
        command.call();
        // Emptying the queue after each call ties the count to that command; a leftover answer
        // would be blamed on the next one.
        EXPECT_EQ(Drain().size(), command.silenced ? 0u : 1u) << command.name;
    }
    QSetGPIOAnswer(1);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    for (const Command& command : commands) {
        command.call();
        EXPECT_EQ(Drain().size(), 1u) << command.name << " with answers on";
    }
    // Leaves the mode off on purpose before closing, so that the answer after the reopen shows the
    // open itself restored it.
    QSetGPIOAnswer(0);
    EXPECT_EQ(AGetBlocking(), Answer::OK);
    Close();
    Open(SERIAL_24LC02);
    QSetPins(0x5555);
    EXPECT_EQ(AGetBlocking(), Answer::OK) << "answers are on again after an open";
}

TEST_F(SessionTest, OutOfRangeArgumentsAnswerWrongInput) {
    const std::vector<std::function<void()>> calls = {
        [] { QSetShiftSpeed(16); },
        [] { QSetShiftSpeed(-1); },
        [] { QI2CSetSpeed(3); },
        [] { QShiftByte(256, 0); },
        [] { QShiftByte(1, 4); },
        [] { QShiftBits(1, 0, 0); },
        [] { QShiftBits(1, 0, 33); },
        [] { QShiftByte_OutIn(1, 0, 8); },
        [] { QShiftBytes(nullptr, 0, 1); },
        [] { QSetPins(0x10000); },
        [] { QDelay(-1); },
        [] { QPoweronVdd(0, 3300); },
        [] { QI2CWriteByte(-1); },
        [] { Q1WireWriteByte(256, 0); },
        [] { Q1WireWriteByte(1, -5); },
        [] { QSetActiveLED(9); },
        [] { QShiftBytes_In(0, 2, 0); },
        [] { QShiftBits_OutIn(1, 0, 2, 17); },
    };
    Open(SERIAL_24LC02);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        calls[i]();
        // Compares the whole queue, so a refused call must give exactly one answer, even the read
        // of zero bytes.
        EXPECT_EQ(Drain(), std::vector<AnswerCode>{Answer::WRONG_INPUT}) << "call " << i;
    }
    QShiftBytes_In(9, 2, 4);
    EXPECT_EQ(Drain(), std::vector<AnswerCode>(4, Answer::WRONG_INPUT)) << "one answer per byte asked for";
}

TEST_F(SessionTest, SupplyLevels) {
    Open(SERIAL_24LC02);
    QPoweronVdd(20000, 0);
    QPoweronVdd(20000, 6000);
    QPoweronVpp(3000);
    QPoweronVpp(9000);
    QPoweronVdd(20000, 2500);
    QCheckSupplyVoltage();
    QPoweroffVdd();
    QCheckSupplyVoltage();
    // The answers follow call order: 0 and 6000 mV are refused for Vdd and 3000 mV for Vpp, while
    // 9000 mV is accepted with Vdd still off. 2500 mV reads back as 25, and 0 after the power-off.
    EXPECT_EQ(Answers(8), (std::vector<AnswerCode>{Answer::POWERON_WRONG_LEVEL, Answer::POWERON_WRONG_LEVEL,
                                                   Answer::VPP_WRONG_LEVEL, Answer::VPP_OK,
                                                   Answer::POWERON_OK, Answer::SUPPLY_VOLTAGE_CODE | 25,
                                                   Answer::OK, Answer::SUPPLY_VOLTAGE_CODE | 0}));
}

TEST_F(SessionTest, AnalyserReportsTheBenchTraffic) {
    Open(SERIAL_24LC02);
    QPoweronVdd(20000, 3300);
    EXPECT_EQ(AGetBlocking(), Answer::POWERON_OK);
    QAnStop();
    EXPECT_EQ(AGetBlocking(), Answer::ANALYZER_NOT_RUNNING);
    QAnI2CStart();
    // The bench line "S A0 00 S A1 R N P" played back: written bytes appear as given with an
    // acknowledge, R becomes the chip's next byte acknowledged, N the one after it not
    // acknowledged. The read starts at address 0, hence eeprom24[0] and eeprom24[1].
    EXPECT_EQ(Drain(),
              (std::vector<AnswerCode>{
                  Answer::OK, Answer::ANALYZER_START, Answer::ANALYZER_CODE | 0xA0, Answer::ANALYZER_ACK,
                  Answer::ANALYZER_CODE | 0x00, Answer::ANALYZER_ACK, Answer::ANALYZER_START,
                  Answer::ANALYZER_CODE | 0xA1, Answer::ANALYZER_ACK, Answer::ANALYZER_CODE | eeprom24[0],
                  Answer::ANALYZER_ACK, Answer::ANALYZER_CODE | eeprom24[1], Answer::ANALYZER_NACK,
                  Answer::ANALYZER_STOP}));
    // The analyser keeps running after the traffic's stop condition, so other commands and a
    // second start are turned away until QAnStop.
    QGetPins();
    QAnI2CStart();
    EXPECT_EQ(Answers(2), (std::vector<AnswerCode>(2, Answer::ANALYZER_RUNNING)));
    QAnStop();
    QGetPins();
    // Pins are readable again; bits 0 and 1 are high although this test never drives a pin.
    EXPECT_EQ(Answers(2), (std::vector<AnswerCode>{Answer::OK, Answer::GETPINS_CODE | 0x03}));
}

}  // namespace
