// The shift engine may take whole bytes in one step, in and out, when nothing
// watches the pins. Two benches get the same random stream of pin changes, supply
// changes, delays and shifts at every speed: one with a trace attached all the
// time (every edge played on the pins), one with the trace attached and
// detached at random (shortcuts wherever the chip allows them); reads start
// anywhere, now and then just before the end of the memory. Every sample,
// the virtual time, the bus levels, what the chip drives, its next event and
// finally its memory must agree after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BitOrder.h"
#include "ChipFactory.h"
#include "PinBus.h"
#include "ShiftEngine.h"
#include "SpeedCodes.h"
#include "VcdTrace.h"

namespace {

using namespace sim;

ChipOptions OptionsOf(const std::string& chip) {
    ChipOptions options;
    ChooseChip(chip, options);
    return options;
}

std::unique_ptr<Chip> MakeChipOfKind(const std::string& chip) {
    ChipOptions options = OptionsOf(chip);
    options.writeCycleMicroseconds = 3;  // busy ends fall among the reads
    options.eraseCycleMicroseconds = 5;
    options.stuckBits = {{5, 0x81}};
    return MakeChip(options, 0x18B2);
}

// One simulated box: clock, pins, chip and shift engine.
struct Bench {
    explicit Bench(const std::string& kind, const std::vector<uint8_t>& contents)
        : chip(MakeChipOfKind(kind)) {
        if (!contents.empty()) chip->LoadMemory(contents);
        bus.AttachChip(chip.get());
        bus.SetSupply(0);
        shifter.Reset();
    }

    VirtualClock clock;
    std::unique_ptr<Chip> chip;
    PinBus bus{clock};
    ShiftEngine shifter{bus};
};

class Stream {
  public:
    Stream(const std::string& kind, unsigned seed) : kind_(kind), random_(seed) {}

    unsigned Next(unsigned range) { return static_cast<unsigned>(random_() % range); }
    bool Chance(unsigned percent) { return Next(100) < percent; }
    const std::string& Kind() const { return kind_; }

  private:
    std::string kind_;
    std::mt19937 random_;
};

class ShiftPaths : public testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        std::mt19937 fill(77);
        contents_.resize(ChipImageSize(OptionsOf(GetParam())));
        for (auto& byte : contents_) byte = static_cast<uint8_t>(fill());
    }

    // Both benches, then the comparison.
    template <typename Step>
    void Both(const Step& step, const std::string& what) {
        const uint32_t played = step(*played_);
        const uint32_t mixed = step(*mixed_);
        ASSERT_EQ(played, mixed) << what;
        ASSERT_EQ(played_->clock.now, mixed_->clock.now) << what;
        ASSERT_EQ(played_->bus.Levels(), mixed_->bus.Levels()) << what;
        ASSERT_EQ(played_->chip->PullsLow(), mixed_->chip->PullsLow()) << what;
        ASSERT_EQ(played_->chip->DrivesHigh(), mixed_->chip->DrivesHigh()) << what;
        ASSERT_EQ(played_->chip->NextEvent(), mixed_->chip->NextEvent()) << what;
    }

    void Shift(Stream& s, uint32_t data, int count, int mode, int input, bool drive) {
        Both([&](Bench& b) { return b.shifter.Shift(data, count, mode, input, drive); },
             "shift " + std::to_string(count) + " bits, mode " + std::to_string(mode) + ", input " +
                 std::to_string(input) + (drive ? ", driving D" : ""));
        (void)s;
    }

    // The programmer's shift-in: D left alone, runs of bytes.
    void ShiftBytesIn(int mode, int input, int count) {
        std::vector<uint8_t> played(static_cast<std::size_t>(count)), mixed(played);
        Both(
            [&](Bench& b) {
                b.shifter.ShiftBytesIn(mode, input, (&b == played_.get() ? played : mixed).data(), count);
                return 0u;
            },
            "shift in " + std::to_string(count) + " bytes, mode " + std::to_string(mode) + ", input " +
                std::to_string(input));
        ASSERT_EQ(played, mixed);
    }

    void ShiftByteOut(Stream& s, uint8_t value) { Shift(s, ReverseBits(value), 8, 0, 2, true); }

    // The programmer's shift-out: runs of bytes on D, mostly in mode 0.
    void ShiftBytesOut(Stream& s, const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> values;
        for (uint8_t byte : bytes) values.push_back(ReverseBits(byte));
        const int mode = s.Chance(80) ? 0 : static_cast<int>(s.Next(4));
        Both(
            [&](Bench& b) {
                b.shifter.ShiftBytesOut(mode, values.data(), static_cast<int>(values.size()));
                return 0u;
            },
            "shift out " + std::to_string(values.size()) + " bytes, mode " + std::to_string(mode));
    }

    // Bytes the chip takes: one by one, or in runs of any length.
    void SendBytes(Stream& s, const std::vector<uint8_t>& bytes) {
        if (s.Chance(30)) {
            for (uint8_t byte : bytes) ShiftByteOut(s, byte);
            return;
        }
        for (std::size_t first = 0; first < bytes.size();) {
            const std::size_t run =
                std::min<std::size_t>(bytes.size() - first, 1 + s.Next(s.Chance(50) ? 300 : 4));
            ShiftBytesOut(s, std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(first),
                                                  bytes.begin() + static_cast<std::ptrdiff_t>(first + run)));
            if (s.Chance(5)) MixPaths(s);
            first += run;
        }
    }

    // A command a serial memory may understand, mostly reads of the M25P80,
    // among its writes, erases and status register writes.
    void SerialCommand(Stream& s) {
        static constexpr uint8_t OPCODES[] = {0x03, 0x03, 0x03, 0x0B, 0x0B, 0x05, 0x06, 0x06, 0x02,
                                              0x02, 0x9F, 0xAB, 0xD8, 0x04, 0x01, 0xC7, 0xB9};
        Both([](Bench& b) { return b.bus.DriveLow(PIN_P), 0u; }, "select");
        // The opcode, then an address, a page of data or a few bytes more.
        std::vector<uint8_t> command = {OPCODES[s.Next(sizeof OPCODES)]};
        const int header = static_cast<int>(s.Chance(25) ? 4 + s.Next(300) : s.Next(6));
        for (int i = 0; i < header; ++i) command.push_back(static_cast<uint8_t>(s.Next(256)));
        // Now and then a command and an address just before the end of the
        // memory, where a read wraps round to the start (and its stuck bits).
        if (command.size() >= 4 && s.Chance(20)) {
            command.resize(4);
            command[1] = command[2] = 0xFF;
            command[3] = static_cast<uint8_t>(0xFF - s.Next(64));
        }
        SendBytes(s, command);
        // Runs of shift-in, mostly as the programmer reads, among steps that
        // break them off.
        const int reads = static_cast<int>(s.Next(s.Chance(20) ? 60 : 10));
        for (int i = 0; i < reads; ++i) {
            if (s.Chance(3)) {
                MixPaths(s);
            } else if (s.Chance(2)) {
                Shift(s, s.Next(256), 1 + static_cast<int>(s.Next(8)), 0, 2, false);  // off the byte boundary
            } else if (s.Chance(2)) {
                ShiftBytesIn(static_cast<int>(s.Next(4)), static_cast<int>(s.Next(PIN_COUNT)),
                             1 + static_cast<int>(s.Next(4)));
            } else if (s.Chance(2)) {
                SendBytes(s, {static_cast<uint8_t>(s.Next(256)), static_cast<uint8_t>(s.Next(256))});
            } else if (s.Chance(2)) {
                Delay(s);
            } else if (s.Chance(2)) {
                SetSpeed(s);
            } else if (s.Chance(3)) {
                // A clock too fast for READ leaves garbage on Q, which a slow
                // enough run then samples first.
                SetSpeedCode(static_cast<int>(s.Next(2)));
                ShiftBytesIn(0, 2, 1 + static_cast<int>(s.Next(2)));
                SetSpeedCode(s.Chance(50) ? 3 : 12);
                ShiftBytesIn(0, 2, 1 + static_cast<int>(s.Next(20)));
            } else {
                ShiftBytesIn(0, 2, 1 + static_cast<int>(s.Next(s.Chance(10) ? 600 : 20)));
            }
        }
        if (s.Chance(90)) Both([](Bench& b) { return b.bus.DriveHigh(PIN_P), 0u; }, "deselect");
    }

    void SetSpeed(Stream& s) {
        // Mostly the speeds about the chips' limits.
        static constexpr int CODES[] = {0, 1, 2, 2, 2, 3, 12, 15};
        const int code = s.Chance(80) ? CODES[s.Next(sizeof CODES / sizeof CODES[0])]
                                      : static_cast<int>(s.Next(SHIFT_PERIODS.size()));
        SetSpeedCode(code);
    }

    void SetSpeedCode(int code) {
        Both([code](Bench& b) { return b.shifter.SetSpeed(code), 0u; }, "speed " + std::to_string(code));
    }

    void Delay(Stream& s) {
        const Nanoseconds delay = s.Chance(50) ? s.Next(200) : s.Next(20) * MICROSECOND;
        Both([delay](Bench& b) { return b.bus.Advance(delay), 0u; }, "delay " + std::to_string(delay));
    }

    // The mixed bench plays edges while traced and takes shortcuts while not.
    void MixPaths(Stream& s) { mixed_->bus.AttachTrace(s.Chance(50) ? &trace_ : nullptr); }

    void RandomStep(Stream& s) {
        switch (s.Next(10)) {
            case 0: {
                const PinMask low = static_cast<PinMask>(s.Next(256) & s.Next(256) & s.Next(256));
                const PinMask high = static_cast<PinMask>(s.Next(256) & s.Next(256) & ~low);
                const PinMask released = static_cast<PinMask>(s.Next(256) & s.Next(256) & ~(low | high));
                Both([&](Bench& b) { return b.bus.Apply(low, high, released), 0u; }, "pins");
                break;
            }
            case 1: {
                const PinMask pullUps = static_cast<PinMask>(s.Next(256));
                Both([pullUps](Bench& b) { return b.bus.SetPullUps(pullUps), 0u; }, "pull-ups");
                break;
            }
            case 2: {
                static constexpr int SUPPLIES[] = {3300, 3300, 3300, 0, 5000, 2500};
                const int millivolts = SUPPLIES[s.Next(6)];
                Both([millivolts](Bench& b) { return b.bus.SetSupply(millivolts), 0u; },
                     "supply " + std::to_string(millivolts));
                break;
            }
            case 3:
                Delay(s);
                break;
            case 4:
                SetSpeed(s);
                break;
            case 5:
                MixPaths(s);
                break;
            case 6:
                Shift(s, static_cast<uint32_t>(s.Next(1u << 16)) * 65537u, 1 + static_cast<int>(s.Next(32)),
                      static_cast<int>(s.Next(4)), static_cast<int>(s.Next(PIN_COUNT)), s.Chance(50));
                break;
            default:
                SerialCommand(s);
                break;
        }
    }

    std::vector<uint8_t> contents_;
    // Attached, it makes the bus play every edge; never begun, it writes nothing.
    VcdTrace trace_{"never-written.vcd"};
    std::unique_ptr<Bench> played_;
    std::unique_ptr<Bench> mixed_;
};

TEST_P(ShiftPaths, RandomStreamsGiveTheSameAnswersStateAndTimeEitherWay) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        played_ = std::make_unique<Bench>(GetParam(), contents_);
        mixed_ = std::make_unique<Bench>(GetParam(), contents_);
        played_->bus.AttachTrace(&trace_);
        Stream stream(GetParam(), seed);
        // Powered, mode-0 speed for a READ, the chip idle: as the programmer starts.
        Both(
            [](Bench& b) { return b.bus.SetSupply(3300), b.bus.DriveHigh(PIN_P), b.bus.DriveLow(PIN_C), 0u; },
            "power-up");
        SetSpeed(stream);
        for (int step = 0; step < 300 && !HasFatalFailure(); ++step) RandomStep(stream);
        if (HasFatalFailure()) return;
        EXPECT_EQ(played_->chip->Memory(), mixed_->chip->Memory());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChip, ShiftPaths, testing::Values("24LC02", "93LC46B", "M25P80", "DS18B20"),
                         [](const testing::TestParamInfo<std::string>& chip) { return "Chip" + chip.param; });

}  // namespace
