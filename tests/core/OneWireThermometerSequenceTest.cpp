// The DS18B20's temperature read against the simulated box.
#include <gtest/gtest.h>

#include "ChipOnBench.h"
#include "ExpectedLogs.h"

namespace {

// Runs a Read on a box described by the given bench text and returns the log, which the tests
// compare with the expected lines. The model has no memories and an empty data buffer, so the log
// is where the temperature or the failure shows.
Lines ReadOn(const std::string& bench) {
    ChipOnBench box(bench);
    auto& device = box.Attach(ChipCatalogue::ThermometerDS18B20());
    EXPECT_TRUE(device.data.empty());
    EXPECT_EQ(device.GetMemoryCount(), 0);
    box.Run("Read");
    return box.TakeLog();
}
}  // namespace

TEST(ChipDS18B20, TemperaturesAsTheChipEncodesThem) {
    for (const auto& [temperature, text] : TemperaturesDS18B20()) {
        SCOPED_TRACE(temperature);
        EXPECT_EQ(ReadOn(std::string("[box 18B020]\nchip = DS18B20\ntemperature = ") + temperature + "\n"),
                  ReadDS18B20(text));
    }
}

// Parasite power must give the same log as a normally supplied chip.
TEST(ChipDS18B20, ParasitePowerReadsTheTemperature) {
    EXPECT_EQ(ReadOn("[box 18B020]\nchip = DS18B20\nparasite = true\ntemperature = 21.5\n"),
              ReadDS18B20("Temperature: 21.5 degrees C"));
}

// The box itself still opens here; only the thermometer is missing.
TEST(ChipDS18B20, NothingConnected) {
    EXPECT_EQ(ReadOn("[box 18B020]\nchip = none\n"), ReadDS18B20(notPresentDS18B20, {}, noThermometerCause));
}

TEST(ChipDS18B20, RefusedOpen) {
    ChipOnBench box("[box 18B020]\nchip = DS18B20\n");
    // Differs from the bench's 18B020, so the open is refused.
    box.library.programmerSN = 0x42;
    box.Attach(ChipCatalogue::ThermometerDS18B20());
    box.Run("Read");
    EXPECT_EQ(box.TakeLog(), RefusedOpen("Read"));
}
