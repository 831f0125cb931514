// Shared helpers for the library tests: a bench in a temporary folder and
// short-hands for fetching answers. Each test runs in its own process, so the
// library reads the bench written by SetUp.
#ifndef BEXIL_TEST_SIMULATOR_FIXTURE_H
#define BEXIL_TEST_SIMULATOR_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AnswerCode.h"
#include "BenchFolder.h"
#include "BexilCommands.h"
#include "BitOrder.h"

constexpr int32_t SERIAL_24LC02 = 0x00A1B2;
constexpr int32_t SERIAL_93LC46B = 0x0093C4;
constexpr int32_t SERIAL_M25P80 = 0x0025F0;
constexpr int32_t SERIAL_DS18B20 = 0x0018B2;

// `count` answers, fetched one at a time with AGetBlocking.
std::vector<AnswerCode> Answers(int count);
// Every answer still waiting.
std::vector<AnswerCode> Drain();
// Low bytes of answers, optionally bit-reversed.
std::vector<uint8_t> LowBytes(const std::vector<AnswerCode>& answers, bool reversed = false);
// A counting pattern of `size` bytes, different for different seeds.
std::vector<uint8_t> Pattern(std::size_t size, unsigned seed);
// The image of a 93LC46B as words (low byte first in the file).
uint16_t WordAt(const std::vector<uint8_t>& image, int word);

class SimulatorTest : public testing::Test {
  protected:
    // A bench with one box per chip (serials above); `extra` is added to the
    // box whose chip it names, e.g. {"24LC02", "write_protect = true"}.
    void WriteStandardBench(const std::string& chip = "", const std::string& extra = "",
                            const std::string& benchSection = "");
    // Opens `serial` and expects OPEN_OK.
    void Open(int32_t serial);
    void Close();

    BenchFolder bench;
    std::vector<uint8_t> eeprom24 = Pattern(256, 1);
    std::vector<uint8_t> eeprom93 = Pattern(128, 2);
    std::vector<uint8_t> flash = Pattern(1u << 20, 3);
};

// The 24LC02 write of the programmer application: 32 pages, answers off.
void Write24LC02(const std::vector<uint8_t>& image, int millivolts = 3300);
// The 24LC02 read of the programmer application; returns the 256 bytes and
// checks every step's answer.
std::vector<uint8_t> Read24LC02(int millivolts = 3300);
// The 93LC46B write and read of the programmer application.
void Write93LC46B(const std::vector<uint8_t>& image, int millivolts = 3300);
std::vector<uint8_t> Read93LC46B(int millivolts = 3300);
// The DS18B20 read of the programmer application: the four raw answers.
std::vector<AnswerCode> ReadDS18B20Answers();

#endif
