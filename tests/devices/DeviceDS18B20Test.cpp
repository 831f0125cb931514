// The DS18B20 end to end in a real frame: the temperature in the log.
#include <gtest/gtest.h>

#include "DeviceDS18B20.h"
#include "DeviceOnBench.h"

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
    // Temperature on the bench, scratchpad word, logged text.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"125", "Temperature: 125.0 degrees C"},     // 07D0
        {"25.0625", "Temperature: 25.1 degrees C"},  // 0191
        {"0.5", "Temperature: 0.5 degrees C"},       // 0008
        {"0", "Temperature: 0.0 degrees C"},         // 0000
        {"-9.0625", "Temperature: -9.1 degrees C"},  // FF6F
        {"-55", "Temperature: -55.0 degrees C"},     // FC90
    };
    for (const auto& [temperature, text] : cases) {
        SCOPED_TRACE(temperature);
        EXPECT_EQ(ReadOn(std::string("[box 18B020]\nchip = DS18B20\ntemperature = ") + temperature + "\n"),
                  ReadLog(text));
    }
}

TEST(DeviceDS18B20, NothingConnected) {
    Lines expected = ReadLog("1Wire: ERROR, device not present.");
    expected.push_back("Temperature read failed: no thermometer answered on the 1-Wire bus.");
    EXPECT_EQ(ReadOn("[box 18B020]\nchip = none\n"), expected);
}
