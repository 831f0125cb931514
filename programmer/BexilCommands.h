// The commands of the Bexil driver library, declared once for the library
// itself, the two programs and the tests.
//
// Every command takes 32-bit integers or pointers and returns a 32-bit value.
// The queueing commands (Q...) put their answer words into the library's
// answer queue; the A... commands read that queue.
#ifndef BEXIL_COMMANDS_H
#define BEXIL_COMMANDS_H

#include <stdint.h>

#if defined(_WIN32)
#define BEXIL_CALL __stdcall
#if defined(BEXIL_BUILDING_LIBRARY)
#define BEXIL_EXPORT __declspec(dllexport)
#else
#define BEXIL_EXPORT __declspec(dllimport)
#endif
#else
#define BEXIL_CALL
#define BEXIL_EXPORT __attribute__((visibility("default")))
#endif

// X(result type, name, parameter list). The order is the order in which the
// programmer application looks the names up when it binds the library.
#define BEXIL_BOUND_COMMANDS(X)                                                                           \
    X(int32_t, AClearFatalError, (void))                                                                  \
    X(int32_t, AGet, (uint32_t * answer))                                                                 \
    X(int32_t, AGetBlock, (uint32_t * buffer, int32_t maximum, int32_t * count))                          \
    X(uint32_t, AGetBlocking, (void))                                                                     \
    X(int32_t, AGetProgList, (int32_t * buffer, int32_t maximum, int32_t * count))                        \
    X(int32_t, AGetStatus, (int32_t * count))                                                             \
    X(int32_t, Q1WireInit, (void))                                                                        \
    X(int32_t, Q1WireReadByte, (void))                                                                    \
    X(int32_t, Q1WireWriteByte, (int32_t value, int32_t strongPullUpMicroseconds))                        \
    X(int32_t, QCheckGoButton, (void))                                                                    \
    X(int32_t, QCheckSupplyVoltage, (void))                                                               \
    X(int32_t, QCloseProg, (void))                                                                        \
    X(int32_t, QDelay, (int32_t microseconds))                                                            \
    X(int32_t, QDelay_ns, (int32_t nanoseconds))                                                          \
    X(int32_t, QGetPins, (void))                                                                          \
    X(int32_t, QI2CReadByte, (int32_t acknowledge))                                                       \
    X(int32_t, QI2CSetSpeed, (int32_t speedCode))                                                         \
    X(int32_t, QI2CStart, (int32_t flag))                                                                 \
    X(int32_t, QI2CStop, (void))                                                                          \
    X(int32_t, QI2CWriteByte, (int32_t value))                                                            \
    X(int32_t, QOpenProg, (int32_t serialNumber))                                                         \
    X(int32_t, QPoweroffVdd, (void))                                                                      \
    X(int32_t, QPoweroffVpp, (void))                                                                      \
    X(int32_t, QPoweronVdd, (int32_t currentLimitMicroamperes, int32_t millivolts))                       \
    X(int32_t, QPoweronVpp, (int32_t millivolts))                                                         \
    X(int32_t, QSetActiveLED, (int32_t mode))                                                             \
    X(int32_t, QSetGPIOAnswer, (int32_t answersOn))                                                       \
    X(int32_t, QSetPins, (int32_t pinWord))                                                               \
    X(int32_t, QSetPullUpDowns, (int32_t pinWord))                                                        \
    X(int32_t, QSetShiftSpeed, (int32_t speedCode))                                                       \
    X(int32_t, QShiftBits, (int32_t data, int32_t mode, int32_t bitCount))                                \
    X(int32_t, QShiftBits_OutIn, (int32_t data, int32_t mode, int32_t inputPin, int32_t bitCount))        \
    X(int32_t, QShiftByte, (int32_t value, int32_t mode))                                                 \
    X(int32_t, QShiftByte_OutIn, (int32_t value, int32_t mode, int32_t inputPin))                         \
    X(int32_t, QShiftBytes, (const int32_t* values, int32_t mode, int32_t count))                         \
    X(int32_t, QShiftBytes_OutIn, (const int32_t* values, int32_t mode, int32_t inputPin, int32_t count)) \
    X(int32_t, QShiftBytes_In, (int32_t mode, int32_t inputPin, int32_t count))

// The bus analyser: exported, used by the test panel, not bound by the
// programmer application.
#define BEXIL_ANALYSER_COMMANDS(X)  \
    X(int32_t, QAnI2CStart, (void)) \
    X(int32_t, QAnStop, (void))

#define BEXIL_ALL_COMMANDS(X) BEXIL_BOUND_COMMANDS(X) BEXIL_ANALYSER_COMMANDS(X)

#ifdef __cplusplus
extern "C" {
#endif

#define BEXIL_DECLARE_COMMAND(result, name, parameters) BEXIL_EXPORT result BEXIL_CALL name parameters;
BEXIL_ALL_COMMANDS(BEXIL_DECLARE_COMMAND)
#undef BEXIL_DECLARE_COMMAND

// Pointer types for run-time binding: BexilCommand_QOpenProg and so on.
#define BEXIL_DECLARE_POINTER_TYPE(result, name, parameters) \
    typedef result(BEXIL_CALL* BexilCommand_##name) parameters;
BEXIL_ALL_COMMANDS(BEXIL_DECLARE_POINTER_TYPE)
#undef BEXIL_DECLARE_POINTER_TYPE

#ifdef __cplusplus
}
#endif

// Base name of the library file: "libbexil.so" on Linux, "bexil.dll" on Windows.
#define BEXIL_LIBRARY_BASE_NAME "bexil"

#endif
