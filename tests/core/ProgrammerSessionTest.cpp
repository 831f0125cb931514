// The session fetching answers: LogAnswer's lines and CollectAnswers' bulk fetch, its
// failure and its giving up on a queue that stops growing.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "AnswerCode.h"
#include "ChipOnBench.h"

namespace {
using Lines = std::vector<std::string>;
const std::string bench = "[box 00A1B2]\nchip = 24LC02\n";
}  // namespace

TEST(SessionAnswers, LogAnswerNamesTheWordAfterTheStep) {
    ChipOnBench box(bench);
    box.library.QOpenProg(-1);
    EXPECT_EQ(box.session.LogAnswer(""), Answer::OPEN_OK);
    box.library.QPoweronVdd(20000, 3300);
    box.session.LogAnswer("PoweronVdd");
    box.library.QCheckSupplyVoltage();  // 3.3 V in a data word, which has no name of its own
    EXPECT_EQ(box.session.LogAnswer("Supply") & Answer::CLASS_MASK, Answer::SUPPLY_VOLTAGE_CODE);
    EXPECT_EQ(box.session.LogAnswer("Nothing queued"), Answer::UNKNOWN);
    box.library.QCloseProg();
    box.session.LogAnswer("");
    EXPECT_EQ(box.TakeLog(), (Lines{"OPEN_OK", "PoweronVdd: POWERON_OK", "Supply: UNKNOWN",
                                    "Nothing queued: UNKNOWN", "CLOSE_OK"}));
}

TEST(SessionAnswers, CollectAnswersFetchesTheWordsInCallOrder) {
    ChipOnBench box(bench);
    box.library.QOpenProg(-1);
    box.library.QPoweronVdd(20000, 3300);
    box.library.QCheckGoButton();
    uint32_t answers[3] = {};
    ASSERT_TRUE(box.session.CollectAnswers(3, answers));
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
TEST(SessionAnswers, CollectAnswersGivesUpWhenTheQueueStopsGrowing) {
    ChipOnBench box(bench);
    box.library.QOpenProg(-1);
    uint32_t answers[2] = {};
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    EXPECT_FALSE(box.session.CollectAnswers(2, answers));
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    EXPECT_GE(wallSeconds, 10.0);
    EXPECT_LT(cpuSeconds, wallSeconds / 2) << "the wait burns the processor";
    EXPECT_EQ(box.library.AGetBlocking(), Answer::UNKNOWN);
    box.library.QCloseProg();
}

// Answers an earlier action left behind are not taken for the open answer.
TEST(SessionAnswers, TheOpenStepIgnoresAnswersLeftBehind) {
    ChipOnBench box(bench);
    box.library.QCheckGoButton();  // NOT_OPENED
    box.library.QOpenProg(-1);     // OPEN_OK, and the box stays open
    EXPECT_FALSE(box.session.Open());
    EXPECT_EQ(box.TakeLog(), (Lines{"OPEN_ALREADYOPEN", "Cannot open programmer."}));
    box.library.QCloseProg();
    box.library.QCheckGoButton();
    ASSERT_TRUE(box.session.Open());
    EXPECT_EQ(box.TakeLog(), Lines{"OPEN_OK"});
    box.library.QCloseProg();
    EXPECT_EQ(box.library.AGetBlocking(), Answer::CLOSE_OK);
}
