// The 1-Wire thermometer rows: the DS18S20's finer reading from its counter
// bytes, each row's temperature read against a simulated box carrying the
// chip of that name, and a chip of another family code refused.
#include <gtest/gtest.h>

#include "ChipOnBench.h"
#include "OneWireThermometerSequence.h"

namespace {
using Lines = std::vector<std::string>;

Lines ReadLog(const std::string& result) {
    return {"OPEN_OK",
            "PoweronVdd: POWERON_OK",
            "SetPullUpDowns: OK",
            "SetGPIOAnswer: OK",
            result,
            "SetGPIOAnswer: OK",
            "CLOSE_OK"};
}

const ChipDescription& Row(const char* name) {
    const ChipDescription* chip = ChipCatalogue::Find(name);
    if (!chip) ADD_FAILURE() << "no row " << name;
    return chip ? *chip : ChipCatalogue::ThermometerDS18B20();
}
}  // namespace

// Temperature register (half degrees), COUNT_REMAIN, COUNT_PER_C: whole
// degrees - 0.25 + (COUNT_PER_C - COUNT_REMAIN) / COUNT_PER_C.
TEST(OneWireThermometerFamily, HalfDegreesAreMadeFinerByTheCounter) {
    struct Case {
        uint8_t high, low, countRemain, countPerDegree;
        float celsius;
    };
    const std::vector<Case> cases = {
        {0x00, 0xAA, 0x0C, 0x10, 85.0f},     // the power-up reading
        {0x00, 0x32, 0x0C, 0x10, 25.0f},     // +25.0
        {0x00, 0x33, 0x04, 0x10, 25.5f},     // the half-degree bit is dropped
        {0x00, 0x32, 0x0B, 0x10, 25.0625f},  // one count finer
        {0x00, 0x32, 0x10, 0x10, 24.75f},    // nothing counted
        {0x00, 0x33, 0x01, 0x10, 25.6875f},  // all but one counted
        {0x00, 0xFA, 0x0C, 0x10, 125.0f},    // the top of the range
        {0x00, 0x00, 0x0C, 0x10, 0.0f},      // zero
        {0xFF, 0xFF, 0x04, 0x10, -0.5f},     // -0.5: whole degrees -1
        {0xFF, 0xEC, 0x0E, 0x10, -10.125f},  // -10.125
        {0xFF, 0x92, 0x0C, 0x10, -55.0f},    // the bottom of the range
        {0x00, 0x33, 0x04, 0x00, 25.5f},     // no count per degree: the half degrees alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.high) << " " << int(c.low) << " "
                                        << int(c.countRemain) << " " << int(c.countPerDegree));
        EXPECT_FLOAT_EQ(
            OneWireThermometerSequence::TemperatureFromCount(c.high, c.low, c.countRemain, c.countPerDegree),
            c.celsius);
    }
}

TEST(OneWireThermometerFamily, EveryRowReadsItsChip) {
    // Chip, bench temperature, logged text.
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"DS18S20", "25.0625", "Temperature: 25.1 degrees C"},
        {"DS18S20", "-10.125", "Temperature: -10.1 degrees C"},
        {"DS18S20", "21.75", "Temperature: 21.8 degrees C"},
        {"DS18S20", "-55", "Temperature: -55.0 degrees C"},
        {"DS18S20", "125", "Temperature: 125.0 degrees C"},
        {"DS1822", "-9.0625", "Temperature: -9.1 degrees C"},
        {"DS1822", "85", "Temperature: 85.0 degrees C"},
        {"DS18B20", "0.5", "Temperature: 0.5 degrees C"},
    };
    for (const auto& [name, temperature, text] : cases) {
        SCOPED_TRACE(testing::Message() << name << " at " << temperature);
        ChipOnBench box(std::string("[box 18B020]\nchip = ") + name + "\ntemperature = " + temperature +
                        "\n");
        box.Attach(Row(name));
        const ActionOutcome outcome = box.Run("Read");
        EXPECT_EQ(outcome.ending, text);
        EXPECT_EQ(box.TakeLog(), ReadLog(text));
    }
}

TEST(OneWireThermometerFamily, AThermometerOfAnotherFamilyCodeIsRefused) {
    // Row, chip on the bench, the cause.
    const std::vector<std::tuple<const char*, const char*, const char*>> cases = {
        {"DS18B20", "DS18S20", "the thermometer on the bus is a DS18S20 (family code 0x10), not a DS18B20"},
        {"DS18S20", "DS18B20", "the thermometer on the bus is a DS18B20 (family code 0x28), not a DS18S20"},
        {"DS18B20", "DS1822", "the thermometer on the bus is a DS1822 (family code 0x22), not a DS18B20"},
    };
    for (const auto& [row, chip, cause] : cases) {
        SCOPED_TRACE(testing::Message() << row << " chosen, " << chip << " wired");
        ChipOnBench box(std::string("[box 18B020]\nchip = ") + chip + "\n");
        box.Attach(Row(row));
        const ActionOutcome outcome = box.Run("Read");
        EXPECT_FALSE(outcome.temperature.has_value());
        const std::string ending = std::string("Temperature read failed: ") + cause + ".";
        EXPECT_EQ(outcome.ending, ending);
        EXPECT_EQ(box.TakeLog(), (Lines{"OPEN_OK", "PoweronVdd: POWERON_OK", "SetPullUpDowns: OK",
                                        "SetGPIOAnswer: OK", "SetGPIOAnswer: OK", "CLOSE_OK", ending}));
    }
}
