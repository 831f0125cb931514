/*
 * Turns an action's report into one line of JSON and reads such a line back into a report. The
 * writer puts null for an empty cause or an absent checksum, but leaves out a board number, a
 * temperature or production counts that do not apply. The reader mirrors this: keys of the first
 * kind must be there, those of the second are optional. A key added on one side needs the same
 * treatment on the other.
 */
#include "JsonResult.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace {
// Eight digits and the terminating null fill the nine bytes exactly. Leading zeros stay, so 0x1A2B
// becomes "00001A2B".
std::string Crc32Text(uint32_t crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(crc));
    return text;
}
}  // namespace

std::string JsonLine(const ActionReport& report) {
    nlohmann::ordered_json object;
    object["serial"] = report.serial;
    object["chip"] = report.chip;
    object["action"] = report.action;
    if (report.board > 0) object["board"] = report.board;
    object["result"] = report.result;
    object["cause"] = report.cause.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(report.cause);
    // Milliseconds are all a line or a bench can tell apart.
    object["seconds"] = static_cast<double>(static_cast<long long>(report.seconds * 1000 + 0.5)) / 1000;
    object["bytes"] = report.bytes;
    object["crc32"] =
        report.crc32 ? nlohmann::ordered_json(Crc32Text(*report.crc32)) : nlohmann::ordered_json();
    object["differences"] = report.differences;
    if (report.degrees) object["degrees"] = *report.degrees;
    if (report.action == "production") {
        object["passed"] = report.passed;
        object["failed"] = report.failed;
    }
    // Invalid UTF-8 in a file name is replaced, never a reason to lose the line.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool ParseJsonLine(const std::string& line, ActionReport& report) {
    // With exceptions turned off here, malformed text yields a discarded value, which is not an
    // object, so the next test refuses it as well.
    const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    if (!object.is_object()) return false;
    try {
        // Filled apart from `report`, so that a missing key, a wrong type or a checksum that is
        // not a number leaves the caller's report as it was.
        ActionReport parsed;
        parsed.serial = object.at("serial").get<std::string>();
        parsed.chip = object.at("chip").get<std::string>();
        parsed.action = object.at("action").get<std::string>();
        parsed.result = object.at("result").get<std::string>();
        if (object.at("cause").is_string()) parsed.cause = object["cause"].get<std::string>();
        parsed.seconds = object.at("seconds").get<double>();
        parsed.bytes = object.at("bytes").get<std::size_t>();
        if (object.at("crc32").is_string())
            parsed.crc32 = static_cast<uint32_t>(std::stoul(object["crc32"].get<std::string>(), nullptr, 16));
        parsed.differences = object.at("differences").get<std::size_t>();
        // On a const object, [] needs a key that exists, hence the question first.
        if (object.contains("degrees")) parsed.degrees = object["degrees"].get<double>();
        parsed.board = object.value("board", 0L);
        parsed.passed = object.value("passed", 0L);
        parsed.failed = object.value("failed", 0L);
        report = parsed;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
