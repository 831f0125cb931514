/*
 * Turns bench text into a BenchConfig, line by line. ReadBenchFile loads the whole file and hands
 * it to ParseBench, which feeds each line to a Parser; the Parser remembers the open section and
 * the keys seen in it, and stores values as it goes. Checks that involve more than one key wait
 * for EndSection, which runs when the next header arrives and once more after the last line, so
 * the keys of a box may come in any order. The first problem ends the reading, and ParseBench puts
 * a line number before it.
 */
#include "BenchReader.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "RegularFile.h"

namespace sim {

namespace {

// Blank text gives an empty string. "\r" is in the set because getline leaves it at the end of
// each line of a file with CRLF line ends.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string Lower(std::string text) {
    // tolower is defined only for EOF and unsigned char values, so a char that may be negative
    // goes through the cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The whole text must be one number within the limits; on failure value keeps what it had. With
// base 0 the prefix decides: "10" is 10, "0x10" is 16 and "010" is 8.
bool ParseLong(const std::string& text, long minimum, long maximum, long& value, int base = 0) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol reports overflow through errno and never clears it. Without the reset an old error
    // would refuse a good number; without the later test an overflow would pass as LONG_MAX where
    // that is the limit.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, base);
    if (errno != 0 || *end != '\0' || parsed < minimum || parsed > maximum) return false;
    value = parsed;
    return true;
}

constexpr uint8_t SRWD_BIT = 0x80;

std::string HexByte(uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

bool ParseBool(const std::string& text, bool& value) {
    const std::string lower = Lower(text);
    // The comma operator stores first and then returns its right operand: "no" stores false and
    // still returns true, for understood. The Parser's "problem = ..., false" works the same way.
    if (lower == "true" || lower == "yes" || lower == "1") return value = true, true;
    if (lower == "false" || lower == "no" || lower == "0") return value = false, true;
    return false;
}

// "24LC01, 24LC02, ... or none".
std::string KnownChips() {
    const std::vector<std::string> names = ChipNames();
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return list;
}

// Reads ADDRESS:MASK pairs split at commas. A mask of 0 is refused, as is an empty value.
// Addresses are checked only for sign here, because the chip that limits them may be named further
// down; EndSection compares them with the image size.
bool ParseStuckBits(const std::string& text, std::map<std::size_t, uint8_t>& stuck) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        item = Trim(item);
        const auto colon = item.find(':');
        long address = 0, mask = 0;
        if (colon == std::string::npos || !ParseLong(Trim(item.substr(0, colon)), 0, LONG_MAX, address) ||
            !ParseLong(Trim(item.substr(colon + 1)), 1, 0xFF, mask)) {
            return false;
        }
        // A new entry starts at 0 and a repeated address collects its masks: "16:1, 0x10:0x80"
        // leaves 0x81 at address 16.
        stuck[static_cast<std::size_t>(address)] |= static_cast<uint8_t>(mask);
    }
    return !stuck.empty();
}

// "0.5, 3, 6.25": seconds, rising, into nanoseconds.
bool ParseGoPresses(const std::string& text, std::vector<uint64_t>& presses) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        item = Trim(item);
        char* end = nullptr;
        const double seconds = std::strtod(item.c_str(), &end);
        // Written as a negated range because strtod also accepts "nan", for which both comparisons
        // are false; "seconds < 0 || seconds > 1e6" would let it through.
        if (item.empty() || *end != '\0' || !(seconds >= 0 && seconds <= 1e6)) return false;
        const auto nanoseconds = static_cast<uint64_t>(std::llround(seconds * 1e9));
        // Compared after rounding, so two times that fall on the same nanosecond do not count as
        // rising. "0.5, 3" gives 500000000 and 3000000000.
        if (!presses.empty() && nanoseconds <= presses.back()) return false;
        presses.push_back(nanoseconds);
    }
    return !presses.empty();
}

// Tokens are split at white space and letters count in either case: "S a0 p" becomes START, WRITE
// 0xA0, STOP. A byte must have exactly two characters, so neither "5" nor "0xA0" is taken, though
// strtol would read both in base 16.
bool ParseTraffic(const std::string& text, std::vector<I2CTrafficStep>& steps) {
    std::stringstream tokens(text);
    std::string token;
    while (tokens >> token) {
        const std::string upper = Lower(token);
        long value = 0;
        if (upper == "s") {
            steps.push_back({I2CTrafficStep::START, 0});
        } else if (upper == "p") {
            steps.push_back({I2CTrafficStep::STOP, 0});
        } else if (upper == "r") {
            steps.push_back({I2CTrafficStep::READ_ACK, 0});
        } else if (upper == "n") {
            steps.push_back({I2CTrafficStep::READ_NACK, 0});
        } else if (token.size() == 2 && ParseLong(token, 0, 0xFF, value, 16)) {
            steps.push_back({I2CTrafficStep::WRITE, static_cast<uint8_t>(value)});
        } else {
            return false;
        }
    }
    return !steps.empty();
}

// Relative paths count from the bench file's folder, so a bench works from whichever directory the
// program starts in: "chip.bin" in folder "/a" becomes "/a/chip.bin".
std::string Resolve(const std::string& folder, const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    return folder + "/" + path;
}

// Keeps the state between lines: box_ is set inside a box section, inBench_ inside [bench], and
// neither before the first header. The caller sets currentLine before each Line call and calls
// EndSection after the last one, or the final box goes unchecked. config is held by reference and
// must outlive the parser.
class Parser {
  public:
    Parser(const std::string& folder, BenchConfig& config) : folder_(folder), config_(config) {}

    bool Line(const std::string& raw, std::string& problem) {
        std::string line = Trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') return true;
        if (line[0] == '[') return Section(line, problem);
        const auto equals = line.find('=');
        if (equals == std::string::npos) return problem = "expected [section] or key = value", false;
        const std::string key = Trim(line.substr(0, equals));
        std::string value = Trim(line.substr(equals + 1));
        // A trailing comment needs a space before its semicolon, so a path such as "a;b.bin" stays
        // whole.
        const auto comment = value.find(" ;");
        if (comment != std::string::npos) value = Trim(value.substr(0, comment));
        if (!inBench_ && !box_) return problem = "key '" + key + "' outside a section", false;
        // insert returns false in second for a key already present. Section empties the set, so
        // each box may use the same keys again.
        if (!seenKeys_.insert(key).second) return problem = "key '" + key + "' given twice", false;
        return box_ ? BoxKey(key, value, problem) : BenchKey(key, value, problem);
    }

    // Checks that only make sense once the whole section is read.
    bool EndSection(std::string& problem) {
        if (!box_) return true;
        // These problems arise from several keys together, so they are reported at the box's
        // header line. Section sets this back to 0 once the box has passed, so that later problems
        // name their own line.
        problemLine = box_->sourceLine;
        const ChipOptions& chip = box_->chip;
        const std::size_t size = ChipImageSize(chip);
        for (const auto& entry : chip.stuckBits) {
            if (entry.first >= size) {
                return problem = "stuck_bits address " + std::to_string(entry.first) + " is outside the " +
                                 ChipName(chip) + " image",
                       false;
            }
        }
        if (box_->goButtonPressed && !box_->goPressNanoseconds.empty())
            return problem = "go_button = pressed holds the button down: no go_presses with it", false;
        if (!box_->imagePath.empty() && size == 0)
            return problem = "a box without a chip has no image", false;
        // count is 0 or 1 here, so the sum is nonzero when either key was written. What counts is
        // that the key is there, not its value: "parasite = false" on another chip is refused too.
        if (seenKeys_.count("temperature") + seenKeys_.count("parasite") &&
            chip.kind != ChipKind::THERMOMETER) {
            return problem = "temperature and parasite apply to a 1-Wire thermometer only", false;
        }
        // The kind is tested first, so microwireEeprom is followed only for a Microwire part.
        if (seenKeys_.count("org") && (chip.kind != ChipKind::MICROWIRE_EEPROM ||
                                       chip.microwireEeprom->wordSize != MicrowireWordSize::ORG_PIN)) {
            return problem = "org applies to a 93xx C part (93LC46C ... 93LC86C) only", false;
        }
        if (seenKeys_.count("write_protect") && chip.kind != ChipKind::I2C_EEPROM &&
            chip.kind != ChipKind::SPI_FLASH) {
            return problem = "write_protect applies to a 24LC I2C EEPROM or an SPI flash only", false;
        }
        if (seenKeys_.count("status_register") + seenKeys_.count("erase_cycle_us") &&
            chip.kind != ChipKind::SPI_FLASH) {
            return problem = "status_register and erase_cycle_us apply to an SPI flash only", false;
        }
        // BoxKey can only check against the widest set of bits; this narrows it to the chosen
        // part. With protectBits 0x0C, 0x8C passes, while 0x9C leaves 0x10 over and is refused.
        if (chip.kind == ChipKind::SPI_FLASH &&
            (chip.statusRegister & ~(SRWD_BIT | chip.spiFlash->protectBits)) != 0) {
            return problem = std::string("status_register sets a bit the ") + ChipName(chip) +
                             " cannot keep: it has SRWD (0x80) and block-protect bits " +
                             HexByte(chip.spiFlash->protectBits),
                   false;
        }
        return true;
    }

    // Section copies this into sourceLine and the trace key into traceLine, so a stale value would
    // misplace later messages.
    int currentLine = 0;
    int problemLine = 0;  // set when a problem belongs to a section header

  private:
    bool Section(const std::string& line, std::string& problem) {
        if (line.back() != ']') return problem = "section header without ']'", false;
        const std::string name = Trim(line.substr(1, line.size() - 2));
        // The section being left is checked before anything is reset, because EndSection still
        // needs its box_ and seenKeys_.
        if (!EndSection(problem)) return false;
        problemLine = 0;
        seenKeys_.clear();
        box_ = nullptr;
        inBench_ = false;
        if (name == "bench") {
            if (benchSeen_) return problem = "section [bench] given twice", false;
            benchSeen_ = inBench_ = true;
            return true;
        }
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (name.rfind("box ", 0) != 0) return problem = "unknown section [" + name + "]", false;
        const std::string serialText = Trim(name.substr(4));
        long serial = 0;
        // Read as hexadecimal with or without "0x": "10" is serial 16. A prefix counts towards the
        // eight characters.
        if (serialText.size() > 8 || !ParseLong(serialText, 0, 0x7FFFFFFF, serial, 16)) {
            return problem = "box serial '" + serialText + "' is not a hexadecimal number up to 7FFFFFFF",
                   false;
        }
        // Compared by value, so "0A" and "a" are the same box.
        if (!serials_.insert(serial).second) return problem = "box " + serialText + " given twice", false;
        config_.boxes.emplace_back();
        // Adding a box may move the earlier ones in memory, so the pointer is taken after
        // emplace_back and dropped at the next header.
        box_ = &config_.boxes.back();
        box_->serial = static_cast<uint32_t>(serial);
        box_->sourceLine = currentLine;
        return true;
    }

    bool BenchKey(const std::string& key, const std::string& value, std::string& problem) {
        if (key == "trace") {
            if (value.empty()) return problem = "trace needs a path", false;
            config_.tracePath = Resolve(folder_, value);
            config_.traceLine = currentLine;
            return true;
        }
        if (key == "realtime") {
            if (!ParseBool(value, config_.realtime)) return problem = "realtime must be true or false", false;
            return true;
        }
        return problem = "unknown key '" + key + "' in [bench]", false;
    }

    // Checks each value by itself. Whether a key suits the chip is left to EndSection, since the
    // chip key may still follow.
    bool BoxKey(const std::string& key, const std::string& value, std::string& problem) {
        ChipOptions& chip = box_->chip;
        long number = 0;
        if (key == "chip") {
            if (!ChooseChip(value, chip))
                return problem = "unknown chip '" + value + "' (" + KnownChips() + ")", false;
        } else if (key == "image") {
            if (value.empty()) return problem = "image needs a path", false;
            box_->imagePath = Resolve(folder_, value);
        } else if (key == "temperature") {
            char* end = nullptr;
            chip.temperature = std::strtod(value.c_str(), &end);
            // The negated range refuses "nan" as well, as in ParseGoPresses.
            if (value.empty() || *end != '\0' || !(chip.temperature >= -55.0 && chip.temperature <= 125.0)) {
                return problem = "temperature must be a number from -55 to 125", false;
            }
        } else if (key == "org") {
            if (value != "8" && value != "16") return problem = "org must be 8 or 16", false;
            chip.orgHigh = value == "16";
        } else if (key == "parasite") {
            if (!ParseBool(value, chip.parasite)) return problem = "parasite must be true or false", false;
        } else if (key == "write_protect") {
            if (!ParseBool(value, chip.writeProtect))
                return problem = "write_protect must be true or false", false;
        } else if (key == "supply_current_ma") {
            if (!ParseLong(value, 0, 1000, number))
                return problem = "supply_current_ma must be 0 to 1000", false;
            chip.supplyCurrentMa = static_cast<int>(number);
        } else if (key == "vpp_current_ma") {
            if (!ParseLong(value, 0, 1000, number))
                return problem = "vpp_current_ma must be 0 to 1000", false;
            box_->vppCurrentMa = static_cast<int>(number);
        } else if (key == "vdd_max_mv") {
            if (!ParseLong(value, 1800, 5500, number))
                return problem = "vdd_max_mv must be 1800 to 5500", false;
            box_->vddMaxMillivolts = static_cast<int>(number);
        } else if (key == "unplug_after") {
            // A negative count is refused, so a box that never vanishes is described by leaving
            // the key out, which keeps the default of -1.
            if (!ParseLong(value, 0, LONG_MAX, number))
                return problem = "unplug_after must be a count", false;
            box_->unplugAfter = number;
        } else if (key == "write_cycle_us") {
            if (!ParseLong(value, 1, 100000000, number)) {
                return problem = "write_cycle_us must be 1 to 100000000", false;
            }
            chip.writeCycleMicroseconds = number;
        } else if (key == "erase_cycle_us") {
            if (!ParseLong(value, 1, 100000000, number)) {
                return problem = "erase_cycle_us must be 1 to 100000000", false;
            }
            chip.eraseCycleMicroseconds = number;
        } else if (key == "status_register") {
            // The second test refuses bits within 0 to 255 that lie outside 0xBC: 0x9D fails for
            // its lowest bit.
            if (!ParseLong(value, 0, 255, number) || (number & ~0xBCL) != 0) {
                return problem =
                           "status_register must be 0 to 0xBC with only SRWD (0x80) and BP3-BP0 (0x3C) set",
                       false;
            }
            chip.statusRegister = static_cast<uint8_t>(number);
        } else if (key == "stuck_bits") {
            if (!ParseStuckBits(value, chip.stuckBits)) {
                return problem = "stuck_bits must be ADDRESS:MASK[, ADDRESS:MASK ...]", false;
            }
        } else if (key == "go_button") {
            const std::string lower = Lower(value);
            if (lower != "pressed" && lower != "released") {
                return problem = "go_button must be pressed or released", false;
            }
            box_->goButtonPressed = lower == "pressed";
        } else if (key == "go_presses") {
            if (!ParseGoPresses(value, box_->goPressNanoseconds)) {
                return problem = "go_presses must be seconds, rising, from 0 to 1000000 (0.5, 3, 6)", false;
            }
        } else if (key == "i2c_traffic") {
            if (!ParseTraffic(value, box_->i2cTraffic)) {
                return problem = "i2c_traffic must be a list of S, P, R, N and two-digit hex bytes", false;
            }
        } else {
            return problem = "unknown key '" + key + "'", false;
        }
        return true;
    }

    std::string folder_;
    BenchConfig& config_;
    // Points into config_.boxes, and is null outside a box section.
    BoxConfig* box_ = nullptr;
    bool inBench_ = false;
    bool benchSeen_ = false;
    // Keys of the current section only; EndSection also asks it which keys were written.
    std::set<std::string> seenKeys_;
    // Kept for the whole file, unlike seenKeys_, so that a serial cannot return in a later
    // section.
    std::set<long> serials_;
};

// "a/b.ini" gives "a", "b.ini" gives "." and "/b.ini" gives "/", where cutting at the slash would
// leave an empty folder.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

// Boxes are added to what config already holds, and after a failure it keeps what was stored
// before the problem.
bool ParseBench(const std::string& text, const std::string& folder, BenchConfig& config, std::string& error) {
    Parser parser(folder, config);
    std::stringstream lines(text);
    std::string line;
    int number = 0;
    std::string problem;
    while (std::getline(lines, line)) {
        ++number;
        parser.currentLine = number;
        if (!parser.Line(line, problem)) {
            error =
                "line " + std::to_string(parser.problemLine ? parser.problemLine : number) + ": " + problem;
            return false;
        }
    }
    // No header follows the last section, so its checks run here.
    if (!parser.EndSection(problem)) {
        error = "line " + std::to_string(parser.problemLine) + ": " + problem;
        return false;
    }
    return true;
}

bool ReadBenchFile(const std::string& path, BenchConfig& config, std::string& error) {
    // Only a regular file is read: a FIFO would block every command, a
    // device such as /dev/zero would never end.
    RegularFile file(path);
    if (!file.Good()) {
        error = "cannot read bench file '" + path + "': " + file.Error();
        return false;
    }
    // Tested before the buffer is made, since the size of the file decides how much memory is
    // taken.
    if (file.Size() > LARGEST_BENCH_FILE) {
        error = "cannot read bench file '" + path + "': it has " + std::to_string(file.Size()) +
                " bytes, more than a bench (" + std::to_string(LARGEST_BENCH_FILE) + " at most)";
        return false;
    }
    std::string text(static_cast<std::size_t>(file.Size()), '\0');
    std::size_t got = 0;
    // Goes on after a short read. A result of 0 means that the file ended before its reported
    // size, and the resize below then cuts off the unfilled zero bytes.
    while (got < text.size()) {
        const long n = file.Read(text.data() + got, text.size() - got);
        if (n < 0) {
            error = "cannot read bench file '" + path + "': " + file.Error();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    if (!ParseBench(text, FolderOf(path), config, error)) {
        error = "bench file '" + path + "' " + error;
        // Some boxes may have been stored before the problem turned up; the caller gets an empty
        // bench, not half of one.
        config = BenchConfig{};
        return false;
    }
    return true;
}

}  // namespace sim
