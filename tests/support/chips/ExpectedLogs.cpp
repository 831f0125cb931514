/*
 * Composes the expected log of a whole chip session from small blocks of lines, and strips real
 * logs of their time stamps so that both can be compared as plain vectors. A session is an
 * opening, the steps in between, a closing and the ending line, joined in that order with
 * operator+. The answer structs fill in what the steps reply, while the ending text also decides
 * in the read builders whether the failure line appears. The difference builders turn two images
 * into the lines of a Verify.
 */
#include "ExpectedLogs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

namespace {
// "HH:MM:SS " at the start.
bool HasTimeStamp(const std::string& line) {
    // The size is tested first, so the fixed indexes up to 8 are in range for a short or empty
    // line.
    if (line.size() < 9 || line[2] != ':' || line[5] != ':' || line[8] != ' ') return false;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
    return true;
}
}  // namespace

// The left side is taken by value and returned, so chains of blocks build up without changing
// their operands.
Lines operator+(Lines first, const Lines& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Lines WithoutTimeStamps(const Lines& stampedLines) {
    Lines lines;
    for (const std::string& line : stampedLines) {
        // "12:34:56 OPEN_OK" becomes "OPEN_OK". A bad line is a non-fatal failure, so the lines
        // after it are still processed.
        if (HasTimeStamp(line))
            lines.push_back(line.substr(9));
        else
            ADD_FAILURE() << "log line without time stamp: " << line;
    }
    return lines;
}

// The full stop is added here, so causes are passed without one.
std::string ReadFailed(const std::string& cause) {
    return "Read failed: " + cause + ".";
}

std::string VerifyFailed(const std::string& cause) {
    return "Verification failed: " + cause + ".";
}

std::string ActionFailed(const std::string& buttonLabel, const std::string& cause) {
    // Only "Verify" has a wording of its own; "Write" with cause "x" gives "Write failed: x."
    return buttonLabel == "Verify" ? VerifyFailed(cause) : buttonLabel + " failed: " + cause + ".";
}

Lines RefusedOpen(const std::string& buttonLabel) {
    Lines lines = {"OPEN_NOTFOUND", "Cannot open programmer."};
    if (buttonLabel == "Verify") lines.push_back("Verification failed.");
    return lines;
}

Lines ByteDifferences(const std::vector<unsigned char>& expected, const std::vector<unsigned char>& read) {
    Lines lines;
    // The bound comes from expected alone, so read must be at least as long; bytes beyond that
    // length are not compared.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == read[i]) continue;
        char line[64];
        // Two digits are a minimum, not a limit: index 5 prints as 0x05 and index 256 as 0x100.
        std::snprintf(line, sizeof line, "address 0x%02zX: expected 0x%02X, read 0x%02X", i,
                      unsigned{expected[i]}, unsigned{read[i]});
        lines.emplace_back(line);
    }
    return lines;
}

Lines WordDifferences(const std::vector<unsigned char>& expected, const std::vector<unsigned char>& read) {
    Lines lines;
    // The address is the word's index, not the byte's: a difference in bytes 6 and 7 is reported
    // at 0x03. An odd last byte is left out by the division.
    for (std::size_t w = 0; w < expected.size() / 2; ++w) {
        // The even byte is the high one, so 0x12 followed by 0x34 is the word 0x1234.
        const unsigned wanted = expected[2 * w] << 8 | expected[2 * w + 1];
        const unsigned got = read[2 * w] << 8 | read[2 * w + 1];
        if (wanted == got) continue;
        char line[64];
        std::snprintf(line, sizeof line, "address 0x%02zX: expected 0x%04X, read 0x%04X", w, wanted, got);
        lines.emplace_back(line);
    }
    return lines;
}

// One answer serves several steps: step covers the speed and both starts, address all three
// address bytes.
Lines Read24LC02(const I2CAnswers& a, const std::string& ending) {
    Lines lines{"OPEN_OK",
                "PoweronVdd: " + a.power,
                "I2CSetSpeed: " + a.step,
                "I2CStart: " + a.step,
                "I2C control byte: " + a.address,
                "I2C word address: " + a.address,
                "I2CStart: " + a.step,
                "I2C control byte: " + a.address};
    // Success is recognised by the exact text "Read done."; with another ending the failure line
    // comes before the stop and close lines.
    if (ending != "Read done.") lines.push_back("Data read failed");
    return lines + ReadClosing24LC02(a) + Lines{ending};
}

Lines Write24LC02(const I2CAnswers& a, const std::string& ending) {
    return Lines{"OPEN_OK", "PoweronVdd: " + a.power} + WriteClosing24LC02(a) + Lines{ending};
}

Lines ReadClosing24LC02(const I2CAnswers& a) {
    return {"I2CStop: " + a.stop, a.close};
}

Lines WriteClosing24LC02(const I2CAnswers& a) {
    return {"I2CSetSpeed: " + a.step, a.close};
}

// The first SetGPIOAnswer is fixed at OK; only the one in the closing block takes its answer from
// a.after.
Lines Read93LC46B(const ShiftAnswers& a, const std::string& ending) {
    Lines lines{"OPEN_OK", "SetGPIOAnswer: OK", "PoweronVdd: " + a.power, "SetPullUpDowns: " + a.pullUp};
    if (ending != "Read done.") lines.push_back("Data read failed");
    return lines + Closing93LC46B(a) + Lines{ending};
}

Lines Write93LC46B(const ShiftAnswers& a, const std::string& ending) {
    return Lines{"OPEN_OK", "SetGPIOAnswer: OK", "PoweronVdd: " + a.power, "SetPullUpDowns: " + a.pullUp} +
           Closing93LC46B(a) + Lines{ending};
}

Lines Closing93LC46B(const ShiftAnswers& a) {
    return {"SetGPIOAnswer: " + a.after, a.close};
}

Lines OpeningM25P80(const FlashAnswers& a) {
    return {"OPEN_OK", "SetGPIOAnswer: OK", "SetActiveLED: OK", "PoweronVdd: " + a.power};
}

Lines ReadingM25P80() {
    return {"Reading 1048576 bytes ..."};
}

Lines ClosingM25P80(const FlashAnswers& a) {
    return {"SetActiveLED: " + a.led, "SetGPIOAnswer: " + a.after, a.close};
}

Lines ReadM25P80(const FlashAnswers& a, const std::string& ending) {
    if (ending == "Read done.") return OpeningM25P80(a) + ReadingM25P80() + ClosingM25P80(a) + Lines{ending};
    // ClosingM25P80 cannot be reused here, because on a failed read "Data read failed" stands
    // between the LED line and the GPIO line.
    return OpeningM25P80(a) + ReadingM25P80() +
           Lines{"SetActiveLED: " + a.led, "Data read failed", "SetGPIOAnswer: " + a.after, a.close, ending};
}

Lines NotFoundM25P80(const FlashAnswers& a, const std::string& found, const std::string& ending) {
    return OpeningM25P80(a) + Lines{"No M25P80 found: " + found + "."} + ClosingM25P80(a) + Lines{ending};
}

// The result line sits before the closing steps, whether it is a temperature or an error. An empty
// cause means success, which adds no ending line at all.
Lines ReadDS18B20(const std::string& result, const OneWireAnswers& a, const std::string& cause) {
    Lines lines{"OPEN_OK",
                "PoweronVdd: " + a.power,
                "SetPullUpDowns: " + a.steps,
                "SetGPIOAnswer: " + a.steps,
                result,
                "SetGPIOAnswer: " + a.after,
                a.close};
    if (!cause.empty()) lines.push_back("Temperature read failed: " + cause + ".");
    return lines;
}

// The values are sixteenths of a degree: 0191 is 401, and 401 / 16 = 25.0625, logged as 25.1. FF6F
// is -145 in two's complement, hence -9.0625 and -9.1. The list is built once and shared by
// reference.
const std::vector<std::pair<std::string, std::string>>& TemperaturesDS18B20() {
    // Temperature on the bench, scratchpad word, logged text.
    static const std::vector<std::pair<std::string, std::string>> temperatures = {
        {"125", "Temperature: 125.0 degrees C"},     // 07D0
        {"25.0625", "Temperature: 25.1 degrees C"},  // 0191
        {"0.5", "Temperature: 0.5 degrees C"},       // 0008
        {"0", "Temperature: 0.0 degrees C"},         // 0000
        {"-9.0625", "Temperature: -9.1 degrees C"},  // FF6F
        {"-55", "Temperature: -55.0 degrees C"},     // FC90
    };
    return temperatures;
}
