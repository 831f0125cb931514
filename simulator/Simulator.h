// The library's state behind the exported commands: the bench (read at the
// first command), the one session (open box, answer mode, fatal state), the
// answer queue and the virtual clock. Every public operation is one command;
// callers hold Mutex() and call EnsureBench() first.
#ifndef BEXIL_SIM_SIMULATOR_H
#define BEXIL_SIM_SIMULATOR_H

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "AnswerCode.h"
#include "AnswerQueue.h"
#include "Box.h"
#include "I2CAnalyser.h"
#include "VcdTrace.h"
#include "VirtualClock.h"

namespace sim {

class Simulator {
  public:
    static Simulator& Instance();
    ~Simulator();

    std::mutex& Mutex() { return mutex_; }
    void EnsureBench();
    // Before every box command: in real-time mode, virtual time that stood
    // still while nobody called is not made up for by racing through later
    // commands.
    void BeginCommand();
    // After every box command: the command's own time passes and, in
    // real-time mode, the wall clock catches up with virtual time.
    void EndCommand();

    // Queue commands.
    int32_t ClearFatalError();
    int32_t Get(uint32_t* answer);
    int32_t GetBlock(uint32_t* buffer, int32_t maximum, int32_t* count);
    uint32_t GetBlocking();
    int32_t GetProgList(int32_t* buffer, int32_t maximum, int32_t* count);
    int32_t GetStatus(int32_t* count);

    // Box commands.
    void OpenProg(int32_t serial);
    void CloseProg();
    void PowerOnVdd(int32_t currentLimit, int32_t millivolts);
    void PowerOffVdd();
    void PowerOnVpp(int32_t millivolts);
    void PowerOffVpp();
    void GetPins();
    void CheckGoButton();
    void CheckSupplyVoltage();
    void SetActiveLed(int32_t mode);
    void SetGpioAnswer(int32_t answersOn);
    void SetPins(int32_t pinWord);
    void SetPullUpDowns(int32_t pinWord);
    void Delay(int32_t microseconds);
    void DelayNanoseconds(int32_t nanoseconds);
    void SetShiftSpeed(int32_t code);
    void ShiftBits(int32_t data, int32_t mode, int32_t bitCount);
    void ShiftBitsOutIn(int32_t data, int32_t mode, int32_t inputPin, int32_t bitCount);
    void ShiftByte(int32_t value, int32_t mode);
    void ShiftByteOutIn(int32_t value, int32_t mode, int32_t inputPin);
    void ShiftBytes(const int32_t* values, int32_t mode, int32_t count);
    void ShiftBytesOutIn(const int32_t* values, int32_t mode, int32_t inputPin, int32_t count);
    void ShiftBytesIn(int32_t mode, int32_t inputPin, int32_t count);
    void I2CSetSpeed(int32_t code);
    void I2CStart(int32_t flag);
    void I2CStop();
    void I2CWriteByte(int32_t value);
    void I2CReadByte(int32_t acknowledge);
    void OneWireInit();
    void OneWireWriteByte(int32_t value, int32_t strongPullUpMicroseconds);
    void OneWireReadByte();
    void AnalyserStart();
    void AnalyserStop();

  private:
    Simulator() = default;

    // Whether a command may run. If not, queues what it answers instead
    // (`count` words, none for a silenced command) and returns false.
    bool Ready(bool silenceable, long count = 1);
    // Queues `count` answers of a command; a silenced command in GPIO-off mode queues none.
    void Emit(AnswerCode answer, bool silenceable, long count = 1);
    void Push(AnswerCode answer);
    Box* FindBox(int32_t serial);
    // Puts the trace written since the last box session began in place.
    void FlushTrace();
    void LoadBench();

    std::mutex mutex_;
    bool benchLoaded_ = false;
    std::vector<std::unique_ptr<Box>> boxes_;
    std::unique_ptr<VcdTrace> trace_;
    bool realtime_ = false;
    VirtualClock clock_;
    AnswerQueue queue_;
    Box* open_ = nullptr;
    bool lost_ = false;  // the open box vanished: the queue is dead until QCloseProg
    bool answersOn_ = true;
    AnswerCode fatal_ = 0;
    I2CAnalyser analyser_;
    std::chrono::steady_clock::time_point realStart_;
    Nanoseconds virtualStart_ = 0;
};

}  // namespace sim

#endif
