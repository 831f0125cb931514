// The DS18B20's temperature read against the simulated box.
#include <gtest/gtest.h>

#include "ChipOnBench.h"

namespace {
using Lines = std::vector<std::string>;

// The whole log of a session whose box opened. Only the fifth line varies, so a read that found no
// chip must still undo the answer setting and close the box.
Lines ReadLog(const std::string& result) {
    return {"OPEN_OK",
            "PoweronVdd: POWERON_OK",
            "SetPullUpDowns: OK",
            "SetGPIOAnswer: OK",
            result,
            "SetGPIOAnswer: OK",
            "CLOSE_OK"};
}

// Gives each call a bench of its own, so no log lines carry over. The chip has no memory, hence
// the checks for an empty image before the read.
Lines ReadOn(const std::string& bench) {
    ChipOnBench box(bench);
    auto& device = box.Attach(ChipCatalogue::ThermometerDS18B20());
    EXPECT_TRUE(device.data.empty());
    EXPECT_EQ(device.GetMemoryCount(), 0);
    box.Run("Read");
    return box.TakeLog();
}
}  // namespace

// The scratchpad word counts sixteenths of a degree in two's complement: 0x0191 is 401, 401 / 16 =
// 25.0625, logged as 25.1; 0xFF6F is -145, which gives -9.0625, logged as -9.1.
TEST(ChipDS18B20, TemperaturesAsTheChipEncodesThem) {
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

TEST(ChipDS18B20, ParasitePowerReadsTheTemperature) {
    EXPECT_EQ(ReadOn("[box 18B020]\nchip = DS18B20\nparasite = true\ntemperature = 21.5\n"),
              ReadLog("Temperature: 21.5 degrees C"));
}

TEST(ChipDS18B20, NothingConnected) {
    Lines expected = ReadLog("1Wire: ERROR, device not present.");
    // The cause comes after CLOSE_OK, as the log's last line.
    expected.push_back("Temperature read failed: no thermometer answered on the 1-Wire bus.");
    EXPECT_EQ(ReadOn("[box 18B020]\nchip = none\n"), expected);
}

TEST(ChipDS18B20, RefusedOpen) {
    ChipOnBench box("[box 18B020]\nchip = DS18B20\n");
    // No box on the bench has this serial number, so the log must stop at the refused open,
    // without any power or pin step.
    box.library.programmerSN = 0x42;
    box.Attach(ChipCatalogue::ThermometerDS18B20());
    box.Run("Read");
    EXPECT_EQ(box.TakeLog(), (Lines{"OPEN_NOTFOUND", "Cannot open programmer."}));
}
