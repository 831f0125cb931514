#include "ProgrammerSession.h"

#include <chrono>
#include <thread>

#include "AnswerCode.h"
#include "OperationHelpers.h"
#include "ProgrammerLibrary.h"
#include "Text.h"

namespace {
// Answers that stop arriving without a failure of the library end a bulk fetch
// after this long, so that an action cannot hang the program for good.
constexpr auto collectStallLimit = std::chrono::seconds(10);
constexpr auto collectPollPause = std::chrono::microseconds(500);
// More answers than any action leaves behind; a library that keeps answering
// for ever cannot hold the program in the discarding loop.
constexpr int discardLimit = 1 << 22;
}  // namespace

ProgrammerSession::ProgrammerSession(ProgrammerLibrary& programmerLibrary, LogSink& logSink,
                                     ProgressSink* progressSink, const StopRequest* stopRequest)
    : library(programmerLibrary),
      log(logSink),
      progress(progressSink ? progressSink : &silentProgress),
      stop(stopRequest) {}

void ProgrammerSession::Log(const std::string& text) {
    log.AddLine(TimeStamped(text));
}

bool ProgrammerSession::Open() {
    // An earlier action that failed may have left answers behind; one of
    // them would be taken for this action's open answer and shift every
    // later one.
    DiscardAnswers();
    library.QOpenProg(library.programmerSN);
    openAnswer = LogAnswer("");
    if (openAnswer == Answer::OPEN_OK) return true;
    Log("Cannot open programmer.");
    return false;
}

uint32_t ProgrammerSession::LogAnswer(const std::string& stepName) {
    const uint32_t answer = library.AGetBlocking();
    if (answer == Answer::POWERON_OCURR || answer == Answer::VPP_OCURR ||
        answer == Answer::FATAL_OVERCURRENTVDD || answer == Answer::FATAL_OVERCURRENTVPP)
        overCurrent = true;
    const std::string name = AnswerCodeName(answer);
    Log(stepName.empty() ? name : stepName + ": " + name);
    return answer;
}

bool ProgrammerSession::ExpectAnswer(const std::string& stepName, uint32_t wanted) {
    const uint32_t answer = LogAnswer(stepName);
    if (answer == wanted) return true;
    NoteProblem(std::string("the box answered ") + AnswerCodeName(answer) + " to " + stepName);
    return false;
}

bool ProgrammerSession::PowerOn(int32_t millivolts) {
    library.QPoweronVdd(supplyCurrentLimit, millivolts);
    const uint32_t answer = LogAnswer("PoweronVdd");
    if (answer == Answer::POWERON_OK) return true;
    const std::string name = AnswerCodeName(answer);
    // Only a supply a box could give is named; anything else was no voltage at all.
    const bool plausible = millivolts > 0 && millivolts <= 100000;
    if (answer == Answer::POWERON_WRONG_LEVEL)
        NoteProblem(
            "the box could not supply the chip with " +
            (plausible ? CDoubleText(millivolts / 1000.0) + " V" : std::string("the voltage asked for")) +
            " (" + name + ")");
    else if (answer == Answer::POWERON_OCURR)
        NoteProblem("the chip drew too much current from its supply (" + name + ")");
    else
        NoteProblem("the box answered " + name + " to PoweronVdd");
    return false;
}

bool ProgrammerSession::Close() {
    library.QCloseProg();
    const uint32_t answer = LogAnswer("");
    if (answer == Answer::CLOSE_OK) return true;
    NoteProblem(std::string("the box did not close as it should (") + AnswerCodeName(answer) + ")");
    return false;
}

bool ProgrammerSession::RestoreAnswersAndClose() {
    library.QSetGPIOAnswer(1);
    LogAnswer("SetGPIOAnswer");
    return Close();
}

void ProgrammerSession::CountWork(std::size_t done, std::size_t total, const std::string& units,
                                  const std::string& changed, bool changedBefore) {
    work = {done, total, units, changed, changedBefore};
}

bool ProgrammerSession::StopNow() {
    if (StopRequested()) cancelled = true;
    return cancelled;
}

void ProgrammerSession::NoteProblem(const std::string& text) {
    if (problem.empty()) problem = text;
}

bool ProgrammerSession::CollectAnswers(int n, uint32_t* destination) {
    if (WaitForAnswers(n)) {
        if (n <= 0) return true;
        int32_t count = 0;
        library.AGetBlock(destination, n, &count);
        if (count == n) return true;
    }
    // What did arrive belongs to this burst; the steps that follow must not
    // take it for their answers.
    DiscardAnswers();
    return false;
}

bool ProgrammerSession::WaitForAnswers(int n) {
    int32_t count = 0;
    if (!library.AGetStatus(&count)) return false;
    int32_t lastCount = count;
    auto lastGrowth = std::chrono::steady_clock::now();
    while (count < n) {
        std::this_thread::sleep_for(collectPollPause);
        if (!library.AGetStatus(&count)) return false;
        const auto now = std::chrono::steady_clock::now();
        if (count > lastCount) {
            lastCount = count;
            lastGrowth = now;
        } else if (now - lastGrowth >= collectStallLimit) {
            return false;
        }
    }
    return true;
}

void ProgrammerSession::DiscardAnswers() {
    uint32_t answer = 0;
    for (int i = 0; i < discardLimit && library.AGet(&answer); ++i) {
    }
}
