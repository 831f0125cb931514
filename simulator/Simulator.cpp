/*
 * Runs the library's commands against the boxes of a bench and queues the answers the caller
 * fetches later. The pin, supply, shift, I2C and 1-Wire commands pass through Ready, which answers
 * a refusal itself, then act on the open box and answer through Push or Emit. Push also counts
 * answers for the unplug fault, so the box can be lost after any answer and lost_ has to be tested
 * again before the box is used further. An overcurrent leaves fatal_ set, across sessions too,
 * until ClearFatalError. BeginCommand and EndCommand tie virtual time to the wall clock when the
 * bench asks for it.
 */
#include "Simulator.h"

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "BenchReader.h"
#include "DefaultBench.h"

namespace sim {

namespace {
constexpr long MAXIMUM_SHIFT_COUNT = 65536;
constexpr int32_t MAXIMUM_DELAY_US = 100000000;  // 100 s
constexpr Nanoseconds COMMAND_TIME = 1000;

bool IsByte(int32_t value) {
    return value >= 0 && value <= 0xFF;
}
}  // namespace

Simulator& Simulator::Instance() {
    // Built on the first call and destroyed at exit, which is what makes the destructor write back
    // a box left open.
    static Simulator simulator;
    return simulator;
}

// An exception that left a destructor would end the process, so everything is caught and only
// reported. The box closes before the trace is flushed, so changes made while closing can still
// reach the trace.
Simulator::~Simulator() {
    // Library unload or process exit: nothing written to a chip is lost.
    try {
        if (open_ && !lost_) open_->Close();
        FlushTrace();
    } catch (...) {
        std::fprintf(stderr, "bexil: chip image not written back at exit\n");
    }
}

void Simulator::EnsureBench() {
    // The commands do not load the bench themselves: until this has run, FindBox and GetProgList
    // have no boxes to look at.
    if (!benchLoaded_) LoadBench();
}

void Simulator::LoadBench() {
    // Set before anything can fail, so a bad bench is reported once and not read again for every
    // command. boxes_ then stays empty and OpenProg answers OPEN_NOTFOUND.
    benchLoaded_ = true;
    BenchConfig config;
    std::string error;
    const char* path = std::getenv("BEXIL_BENCH");
    // An empty variable counts as unset and gives the default bench.
    const bool ok = (path && *path) ? ReadBenchFile(path, config, error) : MakeDefaultBench(config, error);
    if (!ok) {
        std::fprintf(stderr, "bexil: %s\n", error.c_str());
        return;
    }
    // Collected in a local list and moved to boxes_ only after every image and the trace path have
    // passed, so one bad entry leaves no half-loaded bench.
    std::vector<std::unique_ptr<Box>> boxes;
    for (const BoxConfig& boxConfig : config.boxes) {
        auto box = std::make_unique<Box>(boxConfig, clock_);
        std::string imageError;
        if (!box->CheckImage(imageError)) {
            std::fprintf(stderr, "bexil: bench file '%s' line %d: %s\n", path ? path : "(default)",
                         boxConfig.sourceLine, imageError.c_str());
            return;
        }
        boxes.push_back(std::move(box));
    }
    if (!config.tracePath.empty()) {
        // Checked, never opened: the file is written only once a box is open.
        std::string traceError;
        if (!VcdTrace::Usable(config.tracePath, traceError)) {
            std::fprintf(stderr, "bexil: bench file '%s' line %d: cannot write trace '%s': %s\n",
                         path ? path : "(default)", config.traceLine, config.tracePath.c_str(),
                         traceError.c_str());
            return;
        }
        trace_ = std::make_unique<VcdTrace>(config.tracePath);
    }
    boxes_ = std::move(boxes);
    realtime_ = config.realtime;
    // These two form a pair: realStart_ is the wall time that matches virtual time virtualStart_.
    // They must be changed together.
    realStart_ = std::chrono::steady_clock::now();
    virtualStart_ = clock_.now;
}

// Moves the anchor up when the caller has been idle longer than virtual time covers; otherwise
// that idle time would count as credit and the next delays would not be waited for. Example:
// anchors at 0, virtual time 5 ms, wall time 20 ms. The pair becomes 20 ms and 5 ms, so a command
// of 1 ms sleeps until 21 ms, not until 6 ms, which is long past.
void Simulator::BeginCommand() {
    if (!realtime_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now > realStart_ + std::chrono::nanoseconds(clock_.now - virtualStart_)) {
        realStart_ = now;
        virtualStart_ = clock_.now;
    }
}

void Simulator::EndCommand() {
    // Each command takes the box a moment, as over USB: pins set by one
    // command never change at the very instant of the previous one's last edge.
    if (open_ && !lost_) open_->Delay(COMMAND_TIME);
    if (!realtime_) return;
    // Returns at once when the wall clock is already beyond this point.
    std::this_thread::sleep_until(realStart_ + std::chrono::nanoseconds(clock_.now - virtualStart_));
}

// The answer is queued before it is counted, so the one that triggers the unplug still reaches the
// caller; later ones are dropped. open_ keeps pointing at the vanished box until CloseProg ends
// the session.
void Simulator::Push(AnswerCode answer) {
    if (lost_) return;
    queue_.Push(answer);
    if (open_ && open_->CountAnswers()) {
        lost_ = true;
        open_->Vanish();
    }
}

// Gives the same answer `count` times, stopping when one of them loses the box. Silenceable
// answers, errors included, are dropped while SetGpioAnswer has them switched off.
void Simulator::Emit(AnswerCode answer, bool silenceable, long count) {
    if (silenceable && !answersOn_) return;
    for (long i = 0; i < count && !lost_; ++i) Push(answer);
}

// On false the refusal has already been queued and the caller just returns; a lost box gets no
// answer at all. `count` is the number of answers the command would have given, so a caller that
// reads one per byte stays in step. A missing session is reported before a running analyser, and
// that before a fatal error.
bool Simulator::Ready(bool silenceable, long count) {
    if (lost_) return false;
    AnswerCode refusal = 0;
    if (!open_) {
        refusal = Answer::NOT_OPENED;
    } else if (analyser_.Running()) {
        refusal = Answer::ANALYZER_RUNNING;
    } else if (fatal_) {
        refusal = fatal_;
    } else {
        return true;
    }
    Emit(refusal, silenceable, count);
    return false;
}

void Simulator::FlushTrace() {
    std::string error;
    if (trace_ && !trace_->Flush(clock_.now, error))
        std::fprintf(stderr, "bexil: cannot write trace '%s': %s\n", trace_->Path().c_str(), error.c_str());
}

Box* Simulator::FindBox(int32_t serial) {
    for (auto& box : boxes_) {
        if (box->Vanished()) continue;
        // Serial -1 takes the first box in bench order that has not vanished.
        if (serial == -1 || box->Serial() == static_cast<uint32_t>(serial)) return box.get();
    }
    return nullptr;
}

// ---- queue commands ----

int32_t Simulator::ClearFatalError() {
    // Clears only the refusal state; nothing is queued, and it works without an open box.
    fatal_ = 0;
    return 1;
}

int32_t Simulator::Get(uint32_t* answer) {
    if (!answer) return 0;
    return queue_.Pop(*answer) ? 1 : 0;
}

int32_t Simulator::GetBlock(uint32_t* buffer, int32_t maximum, int32_t* count) {
    // Zeroed first, so a refused call still leaves a defined count.
    if (count) *count = 0;
    if (!buffer || !count || maximum < 0) return 0;
    *count = static_cast<int32_t>(queue_.Take(buffer, static_cast<std::size_t>(maximum)));
    return 1;
}

uint32_t Simulator::GetBlocking() {
    // Every command finishes before it returns, so an empty queue stays empty.
    uint32_t answer = Answer::UNKNOWN;
    queue_.Pop(answer);
    return answer;
}

int32_t Simulator::GetProgList(int32_t* buffer, int32_t maximum, int32_t* count) {
    if (count) *count = 0;
    if (!buffer || !count || maximum < 0) return 0;
    int32_t listed = 0;
    for (auto& box : boxes_) {
        // A full buffer ends the list without an error: the call still returns 1, and the caller
        // cannot tell that boxes were left out.
        if (listed >= maximum) break;
        if (!box->Vanished()) buffer[listed++] = static_cast<int32_t>(box->Serial());
    }
    *count = listed;
    return 1;
}

int32_t Simulator::GetStatus(int32_t* count) {
    if (count) *count = static_cast<int32_t>(queue_.Size());
    // 0 reports the lost box, but the count is still filled in, as answers queued before the loss
    // remain to be fetched.
    return lost_ ? 0 : 1;
}

// ---- session ----

void Simulator::OpenProg(int32_t serial) {
    if (lost_) return;
    // A fatal error outlives CloseProg, so opening again is refused with it until ClearFatalError
    // is called.
    if (fatal_) return Push(fatal_);
    if (open_) return Push(Answer::OPEN_ALREADYOPEN);
    Box* box = FindBox(serial);
    if (!box) return Push(Answer::OPEN_NOTFOUND);
    std::string error;
    if (!box->Open(error)) {
        // Held by another program says nothing; anything else is worth a line.
        if (!error.empty()) std::fprintf(stderr, "bexil: box %06X: %s\n", box->Serial(), error.c_str());
        return Push(Answer::OPEN_CANNOTOPEN);
    }
    if (trace_ && !trace_->Begin(error)) {
        // The box works without its trace.
        std::fprintf(stderr, "bexil: cannot write trace '%s': %s\n", trace_->Path().c_str(), error.c_str());
        // Without a trace object, AttachTrace gets null below and later flushes do nothing.
        trace_.reset();
    }
    box->AttachTrace(trace_.get());
    // Set before OPEN_OK is pushed, so that this answer already counts towards the unplug fault.
    // Each session also starts with answers switched on, whatever the previous one chose.
    open_ = box;
    answersOn_ = true;
    Push(Answer::OPEN_OK);
}

void Simulator::CloseProg() {
    if (lost_) {
        // The box is gone; closing ends the dead session without an answer.
        lost_ = false;
        open_ = nullptr;
        return;
    }
    if (!open_) return Push(Answer::NOT_OPENED);
    if (analyser_.Running()) return Push(Answer::ANALYZER_RUNNING);
    const bool stored = open_->Close();
    // Cleared before the answer, so the closing answer is not counted against the box.
    open_ = nullptr;
    // Closing takes a moment, so the trace ends after the last change.
    clock_.now += MICROSECOND;
    FlushTrace();
    // A pending fatal error hides the result of the write-back, which has been attempted all the
    // same.
    Push(fatal_ ? fatal_ : stored ? Answer::CLOSE_OK : Answer::CLOSE_CANNOTCLOSE);
}

// ---- supplies and box state ----

void Simulator::PowerOnVdd(int32_t currentLimit, int32_t millivolts) {
    if (!Ready(false)) return;
    const AnswerCode answer = open_->PowerOnVdd(currentLimit, millivolts);
    // This command still answers POWERON_OCURR; the fatal code is what later commands get until it
    // is cleared. PowerOnVpp does the same with its own codes.
    if (answer == Answer::POWERON_OCURR) fatal_ = Answer::FATAL_OVERCURRENTVDD;
    Push(answer);
}

void Simulator::PowerOffVdd() {
    if (!Ready(false)) return;
    open_->PowerOffVdd();
    Push(Answer::OK);
}

void Simulator::PowerOnVpp(int32_t millivolts) {
    if (!Ready(false)) return;
    const AnswerCode answer = open_->PowerOnVpp(millivolts);
    if (answer == Answer::VPP_OCURR) fatal_ = Answer::FATAL_OVERCURRENTVPP;
    Push(answer);
}

void Simulator::PowerOffVpp() {
    if (!Ready(false)) return;
    open_->PowerOffVpp();
    Push(Answer::OK);
}

void Simulator::GetPins() {
    if (Ready(false)) Push(open_->GetPins());
}

void Simulator::CheckGoButton() {
    if (Ready(false)) Push(open_->GoButton());
}

void Simulator::CheckSupplyVoltage() {
    if (Ready(false)) Push(open_->SupplyVoltage());
}

void Simulator::SetActiveLed(int32_t mode) {
    if (!Ready(false)) return;
    if (mode < 0 || mode > 7) return Push(Answer::WRONG_INPUT);
    open_->SetLed(mode);
    Push(Answer::OK);
}

void Simulator::SetGpioAnswer(int32_t answersOn) {
    // The mode follows even when the command is refused (fatal state,
    // analyser): otherwise the caller would get answers it does not expect
    // and every later answer would be out of step.
    const bool refused = !Ready(false);
    // Checked after Ready, whose refusal may itself have lost the box. The answer to this command
    // is not silenceable, so switching answers off is still confirmed.
    if (open_ && !lost_) answersOn_ = answersOn != 0;
    if (!refused) Push(Answer::OK);
}

void Simulator::SetPins(int32_t pinWord) {
    if (!Ready(true)) return;
    // Eight pins of two bits each fill 16 bits. Read with PinCodeOf, 0x0E sets D low (2) and C
    // high (3) and leaves the other pins unchanged (0).
    if (pinWord < 0 || pinWord > 0xFFFF) return Emit(Answer::WRONG_INPUT, true);
    open_->SetPins(static_cast<uint32_t>(pinWord));
    Emit(Answer::OK, true);
}

void Simulator::SetPullUpDowns(int32_t pinWord) {
    if (!Ready(false)) return;
    if (pinWord < 0 || pinWord > 0xFFFF) return Push(Answer::WRONG_INPUT);
    open_->SetPullUpDowns(static_cast<uint32_t>(pinWord));
    Push(Answer::OK);
}

void Simulator::Delay(int32_t microseconds) {
    if (!Ready(true)) return;
    if (microseconds < 0 || microseconds > MAXIMUM_DELAY_US) return Emit(Answer::WRONG_INPUT, true);
    // The longest delay, 100000000 us, is 100000000000 ns: too much for 32 bits, but Nanoseconds
    // has 64.
    open_->Delay(static_cast<Nanoseconds>(microseconds) * MICROSECOND);
    Emit(Answer::OK, true);
}

// Unlike Delay, this answers even when answers are switched off. The parameter type alone limits
// it, to about 2.1 s.
void Simulator::DelayNanoseconds(int32_t nanoseconds) {
    if (!Ready(false)) return;
    if (nanoseconds < 0) return Push(Answer::WRONG_INPUT);
    open_->Delay(static_cast<Nanoseconds>(nanoseconds));
    Push(Answer::OK);
}

// ---- shift engine ----

void Simulator::SetShiftSpeed(int32_t code) {
    if (!Ready(true)) return;
    // SetSpeed uses the code as a table index without a check of its own, so a bad one has to stop
    // here.
    if (!ShiftEngine::ValidSpeed(code)) return Emit(Answer::WRONG_INPUT, true);
    open_->Shifter().SetSpeed(code);
    Emit(Answer::OK, true);
}

void Simulator::ShiftBits(int32_t data, int32_t mode, int32_t bitCount) {
    if (!Ready(true)) return;
    if (!ShiftEngine::ValidMode(mode) || bitCount < 1 || bitCount > 32)
        return Emit(Answer::WRONG_INPUT, true);
    // The cast keeps the bit pattern of a negative value, so all 32 bits can be sent. What is
    // sampled on pin 0 is discarded.
    open_->Shifter().Shift(static_cast<uint32_t>(data), bitCount, mode, 0, true);
    Emit(Answer::OK, true);
}

void Simulator::ShiftBitsOutIn(int32_t data, int32_t mode, int32_t inputPin, int32_t bitCount) {
    if (!Ready(false)) return;
    // At most 16 bits, because the answer carries the sample in its low 16 bits.
    if (!ShiftEngine::ValidMode(mode) || !ShiftEngine::ValidInputPin(inputPin) || bitCount < 1 ||
        bitCount > 16) {
        return Push(Answer::WRONG_INPUT);
    }
    const uint32_t in = open_->Shifter().Shift(static_cast<uint32_t>(data), bitCount, mode, inputPin, true);
    Push(Answer::SHIFT_BITS_OUTIN_CODE | (in & 0xFFFFu));
}

void Simulator::ShiftByte(int32_t value, int32_t mode) {
    if (!Ready(true)) return;
    if (!IsByte(value) || !ShiftEngine::ValidMode(mode)) return Emit(Answer::WRONG_INPUT, true);
    const auto byte = static_cast<uint8_t>(value);
    // Sent as a block of one, so in mode 0 the byte can take the bus's single-step route.
    open_->Shifter().ShiftBytesOut(mode, &byte, 1);
    Emit(Answer::OK, true);
}

void Simulator::ShiftByteOutIn(int32_t value, int32_t mode, int32_t inputPin) {
    if (!Ready(false)) return;
    if (!IsByte(value) || !ShiftEngine::ValidMode(mode) || !ShiftEngine::ValidInputPin(inputPin)) {
        return Push(Answer::WRONG_INPUT);
    }
    const uint32_t in = open_->Shifter().Shift(static_cast<uint32_t>(value), 8, mode, inputPin, true);
    Push(Answer::SHIFT_BYTE_OUTIN_CODE | (in & 0xFFu));
}

void Simulator::ShiftBytes(const int32_t* values, int32_t mode, int32_t count) {
    if (!Ready(false)) return;
    bool valid = values && ShiftEngine::ValidMode(mode) && count >= 1 && count <= MAXIMUM_SHIFT_COUNT;
    // All values are checked before the first edge, so one bad value means nothing is shifted. A
    // null pointer or bad count has already made `valid` false, and the array is then not touched.
    for (int32_t i = 0; valid && i < count; ++i) valid = IsByte(values[i]);
    if (!valid) return Push(Answer::WRONG_INPUT);
    const std::vector<uint8_t> bytes(values, values + count);
    open_->Shifter().ShiftBytesOut(mode, bytes.data(), count);
    // One answer covers the whole block, whatever its length.
    Push(Answer::OK);
}

// Answers once per byte, and refusals and input errors follow the same count. Values 1, 300, 2
// give three WRONG_INPUT and shift nothing; a count outside the range gives just one.
void Simulator::ShiftBytesOutIn(const int32_t* values, int32_t mode, int32_t inputPin, int32_t count) {
    const bool countValid = count >= 1 && count <= MAXIMUM_SHIFT_COUNT;
    if (!Ready(false, countValid ? count : 1)) return;
    bool valid = countValid && values && ShiftEngine::ValidMode(mode) && ShiftEngine::ValidInputPin(inputPin);
    for (int32_t i = 0; valid && i < count; ++i) valid = IsByte(values[i]);
    if (!valid) return Emit(Answer::WRONG_INPUT, false, countValid ? count : 1);
    // Each Push may lose the box, and the remaining bytes are then neither shifted nor answered.
    for (int32_t i = 0; i < count && !lost_; ++i) {
        const uint32_t in = open_->Shifter().Shift(static_cast<uint32_t>(values[i]), 8, mode, inputPin, true);
        Push(Answer::SHIFT_BYTE_OUTIN_CODE | (in & 0xFFu));
    }
}

// Gives one answer per byte like ShiftBytesOutIn, but shifts in runs so that the bus can take many
// bytes in one step.
void Simulator::ShiftBytesIn(int32_t mode, int32_t inputPin, int32_t count) {
    const bool countValid = count >= 1 && count <= MAXIMUM_SHIFT_COUNT;
    if (!Ready(false, countValid ? count : 1)) return;
    if (!countValid || !ShiftEngine::ValidMode(mode) || !ShiftEngine::ValidInputPin(inputPin)) {
        return Emit(Answer::WRONG_INPUT, false, countValid ? count : 1);
    }
    // In runs that end where the unplug fault would strike: nothing is shifted after it.
    std::vector<uint8_t> sampled(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count && !lost_;) {
        // With count 10 and AnswersBeforeUnplug() at 4, the run is 4: PushEach queues three
        // answers, CountAnswers(3) accounts for them, and Push delivers and counts the fourth. If
        // that loses the box the loop ends; otherwise the next run starts at i = 4. A run must
        // hold at least one byte, since its last sample is read and i advances by its length.
        const auto run = static_cast<int32_t>(std::min<long>(count - i, open_->AnswersBeforeUnplug()));
        open_->Shifter().ShiftBytesIn(mode, inputPin, sampled.data() + i, run);
        // Only a run's last answer can be the one the unplug fault strikes at.
        queue_.PushEach(sampled.data() + i, sampled.data() + i + run - 1, Answer::SHIFT_BYTE_OUTIN_CODE);
        open_->CountAnswers(run - 1);
        Push(Answer::SHIFT_BYTE_OUTIN_CODE | sampled[static_cast<std::size_t>(i + run - 1)]);
        i += run;
    }
}

// ---- I2C ----

void Simulator::I2CSetSpeed(int32_t code) {
    if (!Ready(false)) return;
    if (!I2CEngine::ValidSpeed(code)) return Push(Answer::WRONG_INPUT);
    open_->I2C().SetSpeed(code);
    Push(Answer::OK);
}

// The flag has no effect on the start condition.
void Simulator::I2CStart(int32_t /*flag*/) {
    if (!Ready(true)) return;
    open_->I2C().Start();
    Emit(Answer::OK, true);
}

void Simulator::I2CStop() {
    if (!Ready(true)) return;
    open_->I2C().Stop();
    Emit(Answer::OK, true);
}

void Simulator::I2CWriteByte(int32_t value) {
    if (!Ready(true)) return;
    if (!IsByte(value)) return Emit(Answer::WRONG_INPUT, true);
    const bool acknowledged = open_->I2C().WriteByte(static_cast<uint8_t>(value));
    // The acknowledge is silenceable too: with answers off, a missing one goes unreported.
    Emit(acknowledged ? Answer::I2C_ACK : Answer::I2C_NACK, true);
}

void Simulator::I2CReadByte(int32_t acknowledge) {
    if (!Ready(false)) return;
    // Answers even when answers are switched off, because the answer carries the byte read.
    Push(Answer::I2C_CODE | open_->I2C().ReadByte(acknowledge != 0));
}

// ---- 1-Wire ----

void Simulator::OneWireInit() {
    if (!Ready(false)) return;
    Push(open_->OneWire().Reset() ? Answer::_1WIRE_PRESENT : Answer::_1WIRE_NOT_PRESENT);
}

void Simulator::OneWireWriteByte(int32_t value, int32_t strongPullUpMicroseconds) {
    if (!Ready(true)) return;
    if (!IsByte(value) || strongPullUpMicroseconds < 0 || strongPullUpMicroseconds > MAXIMUM_DELAY_US) {
        return Emit(Answer::WRONG_INPUT, true);
    }
    // A pull-up time of 0 means none: the line is simply released after the last bit.
    open_->OneWire().WriteByte(static_cast<uint8_t>(value),
                               static_cast<Nanoseconds>(strongPullUpMicroseconds) * MICROSECOND);
    Emit(Answer::OK, true);
}

void Simulator::OneWireReadByte() {
    if (!Ready(false)) return;
    Push(Answer::_1WIRE | open_->OneWire().ReadByte());
}

// ---- analyser ----

void Simulator::AnalyserStart() {
    if (!Ready(false)) return;
    // Confirmed first, so that OK comes ahead of the recorded events. This answer can already lose
    // the box, hence the test before anything is started.
    Push(Answer::OK);
    if (lost_) return;
    // The analyser gets the present levels before it is attached, so it starts from the real state
    // of the lines. The traffic is then played to its end, and only afterwards are the events
    // queued, in the order taken.
    analyser_.Start(open_->Bus().Levels());
    open_->Bus().AttachAnalyser(&analyser_);
    open_->PlayI2CTraffic();
    for (AnswerCode event : analyser_.TakeEvents()) Push(event);
}

// Makes its own checks, because Ready refuses everything while the analyser runs. A fatal error
// therefore does not keep it from being stopped.
void Simulator::AnalyserStop() {
    if (lost_) return;
    if (!open_) return Push(Answer::NOT_OPENED);
    if (!analyser_.Running()) return Push(Answer::ANALYZER_NOT_RUNNING);
    analyser_.Stop();
    open_->Bus().AttachAnalyser(nullptr);
    Push(Answer::OK);
}

}  // namespace sim
