// The exported commands: each takes the library lock, reads the bench on
// first use and hands over to the Simulator.
#include <cstdio>
#include <exception>
#include <mutex>
#include <type_traits>

#include "BexilCommands.h"
#include "Simulator.h"

namespace {

// Runs one operation under the library lock and picks the return value by its type. A void
// operation is bracketed by BeginCommand and EndCommand and answers 1; any other gives back its
// own result, without that bracket.
template <typename Operation>
auto Perform(Operation operation) {
    // The mutex belongs to the instance, so the instance has to be fetched before there is
    // anything to lock.
    sim::Simulator& simulator = sim::Simulator::Instance();
    // Held until Perform returns, so EnsureBench is covered too. The mutex is not recursive: an
    // operation must not call an exported command, which would lock it a second time on the same
    // thread.
    std::lock_guard<std::mutex> lock(simulator.Mutex());
    simulator.EnsureBench();
    // Decided at compile time, for each lambda. The branch not taken is discarded before the
    // return type is deduced, so operations with different result types can share this template.
    if constexpr (std::is_void_v<decltype(operation(simulator))>) {
        simulator.BeginCommand();
        operation(simulator);
        simulator.EndCommand();
        // Says only that the operation returned without throwing; what it found on the bus is not
        // in this value.
        return int32_t{1};
    } else {
        return operation(simulator);
    }
}

// No C++ exception crosses into the caller, which may not be C++ at all: a
// command that fails inside says so on standard error and answers as a
// command that did nothing (0, or no answer word for AGetBlocking).
template <typename Operation>
auto Run(Operation operation) {
    using Result = decltype(Perform(operation));
    // decltype only asks for the type and runs no command. The choice goes by result type, so any
    // further operation yielding uint32_t would also fail with 0xFFFFFFFF.
    const Result failed = std::is_same_v<Result, uint32_t> ? static_cast<Result>(0xFFFFFFFFu) : Result{0};
    try {
        // The lock guard lives inside Perform, so unwinding has released the mutex before a
        // handler below prints.
        return Perform(operation);
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "bexil: internal error: %s\n", exception.what());
    } catch (...) {
        // Something thrown that is not a std::exception has no text to print.
        std::fprintf(stderr, "bexil: internal error\n");
    }
    // Reached only after one of the handlers, as the try block returns.
    return failed;
}

}  // namespace

extern "C" {

// With C linkage the symbol carries no parameter types: after a change to a parameter list,
// callers built against the old one may still link and pass the wrong arguments.
BEXIL_EXPORT int32_t BEXIL_CALL AClearFatalError(void) {
    return Run([](sim::Simulator& s) { return s.ClearFatalError(); });
}
// The return inside the lambda matters: it makes the method's own result the answer. Without it
// the lambda would be void, and Perform would treat it as a command and answer 1.
BEXIL_EXPORT int32_t BEXIL_CALL AGet(uint32_t* answer) {
    return Run([&](sim::Simulator& s) { return s.Get(answer); });
}
// Capturing the parameters by reference is enough, because Run calls the lambda before this
// function returns.
BEXIL_EXPORT int32_t BEXIL_CALL AGetBlock(uint32_t* buffer, int32_t maximum, int32_t* count) {
    return Run([&](sim::Simulator& s) { return s.GetBlock(buffer, maximum, count); });
}
// The export that returns uint32_t, so an answer word keeps all 32 bits and the failure value
// arrives as 0xFFFFFFFF.
BEXIL_EXPORT uint32_t BEXIL_CALL AGetBlocking(void) {
    return Run([](sim::Simulator& s) { return s.GetBlocking(); });
}
BEXIL_EXPORT int32_t BEXIL_CALL AGetProgList(int32_t* buffer, int32_t maximum, int32_t* count) {
    return Run([&](sim::Simulator& s) { return s.GetProgList(buffer, maximum, count); });
}
BEXIL_EXPORT int32_t BEXIL_CALL AGetStatus(int32_t* count) {
    return Run([&](sim::Simulator& s) { return s.GetStatus(count); });
}
// This lambda has no return and so is void, which puts it on the BeginCommand and EndCommand path.
BEXIL_EXPORT int32_t BEXIL_CALL Q1WireInit(void) {
    return Run([](sim::Simulator& s) { s.OneWireInit(); });
}
// The return value is 1 whatever byte was read.
BEXIL_EXPORT int32_t BEXIL_CALL Q1WireReadByte(void) {
    return Run([](sim::Simulator& s) { s.OneWireReadByte(); });
}
// Both arguments pass on unchanged; this layer checks no ranges.
BEXIL_EXPORT int32_t BEXIL_CALL Q1WireWriteByte(int32_t value, int32_t strongPullUpMicroseconds) {
    return Run([&](sim::Simulator& s) { s.OneWireWriteByte(value, strongPullUpMicroseconds); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QCheckGoButton(void) {
    return Run([](sim::Simulator& s) { s.CheckGoButton(); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QCheckSupplyVoltage(void) {
    return Run([](sim::Simulator& s) { s.CheckSupplyVoltage(); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QCloseProg(void) {
    return Run([](sim::Simulator& s) { s.CloseProg(); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QDelay(int32_t microseconds) {
    return Run([&](sim::Simulator& s) { s.Delay(microseconds); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QDelay_ns(int32_t nanoseconds) {
    return Run([&](sim::Simulator& s) { s.DelayNanoseconds(nanoseconds); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QGetPins(void) {
    return Run([](sim::Simulator& s) { s.GetPins(); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QI2CReadByte(int32_t acknowledge) {
    return Run([&](sim::Simulator& s) { s.I2CReadByte(acknowledge); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QI2CSetSpeed(int32_t speedCode) {
    return Run([&](sim::Simulator& s) { s.I2CSetSpeed(speedCode); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QI2CStart(int32_t flag) {
    return Run([&](sim::Simulator& s) { s.I2CStart(flag); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QI2CStop(void) {
    return Run([](sim::Simulator& s) { s.I2CStop(); });
}
// 1 here does not mean that the target acknowledged the byte.
BEXIL_EXPORT int32_t BEXIL_CALL QI2CWriteByte(int32_t value) {
    return Run([&](sim::Simulator& s) { s.I2CWriteByte(value); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QOpenProg(int32_t serialNumber) {
    return Run([&](sim::Simulator& s) { s.OpenProg(serialNumber); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QPoweroffVdd(void) {
    return Run([](sim::Simulator& s) { s.PowerOffVdd(); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QPoweroffVpp(void) {
    return Run([](sim::Simulator& s) { s.PowerOffVpp(); });
}
// Current limit first, voltage second. Both are int32_t, so the compiler accepts them swapped.
BEXIL_EXPORT int32_t BEXIL_CALL QPoweronVdd(int32_t currentLimitMicroamperes, int32_t millivolts) {
    return Run([&](sim::Simulator& s) { s.PowerOnVdd(currentLimitMicroamperes, millivolts); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QPoweronVpp(int32_t millivolts) {
    return Run([&](sim::Simulator& s) { s.PowerOnVpp(millivolts); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QSetActiveLED(int32_t mode) {
    return Run([&](sim::Simulator& s) { s.SetActiveLed(mode); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QSetGPIOAnswer(int32_t answersOn) {
    return Run([&](sim::Simulator& s) { s.SetGpioAnswer(answersOn); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QSetPins(int32_t pinWord) {
    return Run([&](sim::Simulator& s) { s.SetPins(pinWord); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QSetPullUpDowns(int32_t pinWord) {
    return Run([&](sim::Simulator& s) { s.SetPullUpDowns(pinWord); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QSetShiftSpeed(int32_t speedCode) {
    return Run([&](sim::Simulator& s) { s.SetShiftSpeed(speedCode); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QShiftBits(int32_t data, int32_t mode, int32_t bitCount) {
    return Run([&](sim::Simulator& s) { s.ShiftBits(data, mode, bitCount); });
}
// The bit count comes last, after the input pin, whereas QShiftBits takes it third.
BEXIL_EXPORT int32_t BEXIL_CALL QShiftBits_OutIn(int32_t data, int32_t mode, int32_t inputPin,
                                                 int32_t bitCount) {
    return Run([&](sim::Simulator& s) { s.ShiftBitsOutIn(data, mode, inputPin, bitCount); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QShiftByte(int32_t value, int32_t mode) {
    return Run([&](sim::Simulator& s) { s.ShiftByte(value, mode); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QShiftByte_OutIn(int32_t value, int32_t mode, int32_t inputPin) {
    return Run([&](sim::Simulator& s) { s.ShiftByteOutIn(value, mode, inputPin); });
}
// Each element is an int32_t, so an array of plain bytes cannot be passed here.
BEXIL_EXPORT int32_t BEXIL_CALL QShiftBytes(const int32_t* values, int32_t mode, int32_t count) {
    return Run([&](sim::Simulator& s) { s.ShiftBytes(values, mode, count); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QShiftBytes_OutIn(const int32_t* values, int32_t mode, int32_t inputPin,
                                                  int32_t count) {
    return Run([&](sim::Simulator& s) { s.ShiftBytesOutIn(values, mode, inputPin, count); });
}
// The same order as QShiftBytes_OutIn, less the array.
BEXIL_EXPORT int32_t BEXIL_CALL QShiftBytes_In(int32_t mode, int32_t inputPin, int32_t count) {
    return Run([&](sim::Simulator& s) { s.ShiftBytesIn(mode, inputPin, count); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QAnI2CStart(void) {
    return Run([](sim::Simulator& s) { s.AnalyserStart(); });
}
BEXIL_EXPORT int32_t BEXIL_CALL QAnStop(void) {
    return Run([](sim::Simulator& s) { s.AnalyserStop(); });
}

}  // extern "C"
