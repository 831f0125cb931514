// Fetching answers: LogAnswer's lines and CollectAnswers' bulk fetch, its
// failure and its giving up on a queue that stops growing.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "AnswerCode.h"
#include "Device24LC02.h"
#include "DeviceOnBench.h"

namespace {
using Lines = std::vector<std::string>;
const std::string bench = "[box 00A1B2]\nchip = 24LC02\n";
}  // namespace

TEST(DeviceAnswers, LogAnswerNamesTheWordAfterTheStep) {
    DeviceOnBench box(bench);
    auto& device = box.Attach<Device24LC02>();
    box.library.QOpenProg(-1);
    EXPECT_EQ(device.LogAnswer(""), Answer::OPEN_OK);
    box.library.QPoweronVdd(20000, 3300);
    device.LogAnswer("PoweronVdd");
    box.library.QCheckSupplyVoltage();  // 3.3 V in a data word, which has no name of its own
    EXPECT_EQ(device.LogAnswer("Supply") & Answer::CLASS_MASK, Answer::SUPPLY_VOLTAGE_CODE);
    EXPECT_EQ(device.LogAnswer("Nothing queued"), Answer::UNKNOWN);
    box.library.QCloseProg();
    device.LogAnswer("");
    EXPECT_EQ(box.TakeLog(), (Lines{"OPEN_OK", "PoweronVdd: POWERON_OK", "Supply: UNKNOWN",
                                    "Nothing queued: UNKNOWN", "CLOSE_OK"}));
}

TEST(DeviceAnswers, CollectAnswersFetchesTheWordsInCallOrder) {
    DeviceOnBench box(bench);
    auto& device = box.Attach<Device24LC02>();
    box.library.QOpenProg(-1);
    box.library.QPoweronVdd(20000, 3300);
    box.library.QCheckGoButton();
    uint32_t answers[3] = {};
    ASSERT_TRUE(device.CollectAnswers(3, answers));
    EXPECT_EQ(answers[0], Answer::OPEN_OK);
    EXPECT_EQ(answers[1], Answer::POWERON_OK);
    EXPECT_EQ(answers[2], Answer::GO_BUTTON_NOT_PRESSED);
    box.library.QCloseProg();
    EXPECT_EQ(box.library.AGetBlocking(), Answer::CLOSE_OK);
}

// No answer arrives and the library reports no failure: after ten seconds the
// fetch gives up, and it sleeps between its polls instead of spinning. The
// answer that did arrive is thrown away, so that no later step takes it for
// its own.
TEST(DeviceAnswers, CollectAnswersGivesUpWhenTheQueueStopsGrowing) {
    DeviceOnBench box(bench);
    auto& device = box.Attach<Device24LC02>();
    box.library.QOpenProg(-1);
    uint32_t answers[2] = {};
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    EXPECT_FALSE(device.CollectAnswers(2, answers));
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    EXPECT_GE(wallSeconds, 10.0);
    EXPECT_LT(cpuSeconds, wallSeconds / 2) << "the wait burns the processor";
    EXPECT_EQ(box.library.AGetBlocking(), Answer::UNKNOWN);
    box.library.QCloseProg();
}

// Answers an earlier action left behind are not taken for the open answer.
TEST(DeviceAnswers, TheOpenStepIgnoresAnswersLeftBehind) {
    DeviceOnBench box(bench);
    auto& device = box.Attach<Device24LC02>();
    box.library.QCheckGoButton();  // NOT_OPENED
    box.library.QOpenProg(-1);     // OPEN_OK, and the box stays open
    EXPECT_FALSE(device.OpenProgrammer());
    EXPECT_EQ(box.TakeLog(), (Lines{"OPEN_ALREADYOPEN", "Cannot open programmer."}));
    box.library.QCloseProg();
    box.library.QCheckGoButton();
    ASSERT_TRUE(device.OpenProgrammer());
    EXPECT_EQ(box.TakeLog(), Lines{"OPEN_OK"});
    box.library.QCloseProg();
    EXPECT_EQ(box.library.AGetBlocking(), Answer::CLOSE_OK);
}
