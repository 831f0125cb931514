// The DS18B20 end to end in a real frame: the temperature in the log.
#include <gtest/gtest.h>

#include "DeviceDS18B20.h"
#include "DeviceOnBench.h"
#include "ExpectedLogs.h"

namespace {

// Attaches a fresh device to the given bench, checks that it offers neither memory bytes nor
// memory windows, runs Read and hands back the log, so that a test has just the lines to compare.
Lines ReadOn(const std::string& bench) {
    DeviceOnBench box(bench);
    auto& device = box.Attach<DeviceDS18B20>();
    EXPECT_TRUE(device.Model().data.empty());
    EXPECT_TRUE(device.memoryWindows.empty());
    box.Run("Read");
    return box.TakeLog();
}
}  // namespace

TEST(DeviceDS18B20, TemperaturesAsTheChipEncodesThem) {
    for (const auto& [temperature, text] : TemperaturesDS18B20()) {
        SCOPED_TRACE(temperature);
        // Each temperature gets a bench of its own, so no log line carries over.
        EXPECT_EQ(ReadOn(std::string("[box 18B020]\nchip = DS18B20\ntemperature = ") + temperature + "\n"),
                  ReadDS18B20(text));
    }
}

TEST(DeviceDS18B20, NothingConnected) {
    EXPECT_EQ(ReadOn("[box 18B020]\nchip = none\n"), ReadDS18B20(notPresentDS18B20, {}, noThermometerCause));
}
