/*
 * Simulates a 1-Wire thermometer driven by edges on its data line and by timed wake-ups. OnPins
 * runs a due event first, then the conversion, then the edge. OnFall opens a slot and either sends
 * a bit by holding the line low or schedules a sample; sampled bits go through BitReceived to
 * ByteReceived and FunctionCommand. A low of 480 us or more restarts this path from any state with
 * a presence pulse and a wait for a ROM command. The handlers share state_, one pending event and
 * the scratchpad, whose ninth byte is recomputed after each change to the others.
 */
#include "ChipThermometer.h"

#include <algorithm>
#include <cmath>

#include "BusCommandCodes.h"

namespace sim {

namespace {
constexpr PinMask DQ = PIN_P;
constexpr Nanoseconds RESET_MINIMUM = 480 * MICROSECOND;
constexpr Nanoseconds PRESENCE_DELAY = 30 * MICROSECOND;
constexpr Nanoseconds PRESENCE_LENGTH = 120 * MICROSECOND;
// Between the short low of a written one (at most 15 us) and the long low of a written zero (at
// least 60 us), so the level at this moment is the bit.
constexpr Nanoseconds SAMPLE_DELAY = 30 * MICROSECOND;
// Long enough to cover the master's sampling point early in the slot, short enough to free the
// line before a 60 us slot ends.
constexpr Nanoseconds ZERO_HOLD = 30 * MICROSECOND;
constexpr Nanoseconds STRONG_PULL_UP_WINDOW = 40 * MICROSECOND;  // rest of the slot + 10 us
// Each further bit of resolution doubles this: 93.75 ms at 9 bits, 750 ms at 12.
constexpr Nanoseconds CONVERSION_9_BITS = 93750 * MICROSECOND;
constexpr uint16_t POWER_UP_TEMPERATURE = 0x0550;   // 85 degrees C, in sixteenths
constexpr uint16_t POWER_UP_HALF_DEGREES = 0x00AA;  // 85 degrees C, in halves
constexpr uint8_t COUNT_PER_C = 16;
constexpr uint8_t POWER_UP_COUNT_REMAIN = 12;  // 85 - 0.25 + (16 - 12) / 16 = 85

// A half-degree chip's reading of a temperature: the register in half
// degrees whose whole degrees, less 0.25, plus (COUNT_PER_C - COUNT_REMAIN)
// sixteenths give it back to the sixteenth. COUNT_REMAIN stays from 1 to 16.
void HalfDegreeReading(double celsius, uint16_t& halves, uint8_t& countRemain) {
    const long sixteenths = std::lround(celsius * 16.0);
    // Adding 4 before the floor moves the last quarter degree up to the next whole one, which
    // keeps `above` within -4 to 11. For 25.0625 degrees: sixteenths 401, whole 25, above 1,
    // COUNT_REMAIN 11, register 50; and 25 - 0.25 + 5/16 gives 25.0625 back. Floor, not
    // truncation, keeps this true below zero: -0.5 gives whole -1, above 8 and register -1.
    const long whole = static_cast<long>(std::floor((sixteenths + 4) / 16.0));
    const long above = sixteenths - 16 * whole;  // -4 to 11
    countRemain = static_cast<uint8_t>(12 - above);
    // The register rounds to the nearest half degree; its whole degrees are `whole`.
    halves = static_cast<uint16_t>(static_cast<int16_t>(2 * whole + (above >= 4 ? 1 : 0)));
}
}  // namespace

// The 1-Wire CRC, worked bit by bit from the least significant end, which is why the polynomial
// appears reflected as 0x8C. Running it over data followed by its own CRC gives 0, the check a
// master can make.
uint8_t ChipThermometer::Crc8(const uint8_t* data, std::size_t length) {
    uint8_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        uint8_t byte = data[i];
        for (int bit = 0; bit < 8; ++bit) {
            const bool mix = ((crc ^ byte) & 1u) != 0;
            crc = static_cast<uint8_t>(crc >> 1);
            if (mix) crc ^= 0x8C;
            byte = static_cast<uint8_t>(byte >> 1);
        }
    }
    return crc;
}

// Sixteenths of a degree in two's complement: -10.125 becomes -162, that is 0xFF5E. The cast
// through int16_t keeps the sign bits.
uint16_t ChipThermometer::TemperatureWord(double celsius) {
    return static_cast<uint16_t>(static_cast<int16_t>(std::lround(celsius * 16.0)));
}

ChipThermometer::ChipThermometer(const ChipOptions& options, uint32_t boxSerial)
    : Chip(options), facts_(*options.thermometer) {
    // Factory TH, TL and configuration (12 bits), as far as the chip has them.
    LoadMemory({0x4B, 0x46, 0x7F});
    // The family code goes out first and the serial follows with its low byte first, so boxes with
    // different serials get different ROM codes.
    rom_ = {facts_.familyCode,
            static_cast<uint8_t>(boxSerial),
            static_cast<uint8_t>(boxSerial >> 8),
            static_cast<uint8_t>(boxSerial >> 16),
            static_cast<uint8_t>(boxSerial >> 24),
            0x5E,
            0x00,
            0};
    // Must come after the seven bytes before it are set, since it covers them.
    rom_[7] = Crc8(rom_.data(), 7);
}

bool ChipThermometer::SupplyUsable(int millivolts) const {
    // Under parasite power the chip lives off the pulled-up data line.
    return Options().parasite || (millivolts >= 3000 && millivolts <= 5500);
}

void ChipThermometer::OnPowerUp(Nanoseconds /*now*/) {
    Release();
    // Taking the line as low makes the first high level look like a rise; OnRise drops it because
    // masterFall_ is NEVER.
    previous_ = 0;
    masterFall_ = NEVER;
    event_ = Event::NONE;
    // In this state slots get no answer and are not sampled until a reset pulse arrives.
    state_ = State::IDLE;
    conversionEnd_ = NEVER;
    if (facts_.countsHalfDegrees) {
        scratchpad_ = {static_cast<uint8_t>(POWER_UP_HALF_DEGREES & 0xFF),
                       static_cast<uint8_t>(POWER_UP_HALF_DEGREES >> 8),
                       ReadMemory(0),
                       ReadMemory(1),
                       0xFF,
                       0xFF,
                       POWER_UP_COUNT_REMAIN,
                       COUNT_PER_C,
                       0};
    } else {
        // Only bits 5 and 6 of the configuration byte are kept; bit 7 reads 0 and the low five
        // read 1. The factory 0x7F therefore stays 0x7F, 12 bits.
        scratchpad_ = {static_cast<uint8_t>(POWER_UP_TEMPERATURE & 0xFF),
                       static_cast<uint8_t>(POWER_UP_TEMPERATURE >> 8),
                       ReadMemory(0),
                       ReadMemory(1),
                       static_cast<uint8_t>((ReadMemory(2) & 0x60) | 0x1F),
                       0xFF,
                       0x0C,
                       0x10,
                       0};
    }
    UpdateScratchpadCrc();
    nextEvent_ = NEVER;
}

void ChipThermometer::UpdateScratchpadCrc() {
    scratchpad_[8] = Crc8(scratchpad_.data(), 8);
}

Nanoseconds ChipThermometer::ConversionTime() const {
    // The half-degree chip has no resolution setting and takes the full 93.75 ms << 3 = 750 ms.
    const int resolution = facts_.countsHalfDegrees ? 3 : (scratchpad_[4] >> 5) & 3;
    return CONVERSION_9_BITS << resolution;
}

bool ChipThermometer::AlarmCondition() const {
    const int whole =
        static_cast<int16_t>(scratchpad_[0] | (scratchpad_[1] << 8)) / (facts_.countsHalfDegrees ? 2 : 16);
    // Both limits are signed whole degrees and count as alarms themselves. With the factory 75 and
    // 70, the 85 degrees of power-up meet the upper one.
    return whole >= static_cast<int8_t>(scratchpad_[2]) || whole <= static_cast<int8_t>(scratchpad_[3]);
}

// There is room for one pending event, so a new one replaces the old. NEVER has to compare later
// than any real time for the minimum to work.
void ChipThermometer::Schedule(Event event, Nanoseconds at) {
    event_ = event;
    nextEvent_ = std::min(at, conversionEnd_);
    eventAt_ = at;
}

void ChipThermometer::OnPins(BusLevels levels, Nanoseconds now) {
    // Goes before the edge handling, because an edge may schedule a new event over this one.
    if (event_ != Event::NONE && now >= eventAt_) OnEvent(levels, now);
    if (conversionEnd_ != NEVER) {
        if (conversionNeedsStrongPullUp_) {
            // Under parasite power the conversion draws more than the pull-up
            // gives: without the strong pull-up it never completes.
            if (levels.strongHigh & DQ) {
                strongPullUpSeen_ = true;
            } else if (now < conversionEnd_ && (strongPullUpSeen_ || now > strongPullUpDeadline_)) {
                // The strong pull-up was dropped early or did not come within the window: the
                // conversion is abandoned and the scratchpad keeps its old temperature.
                conversionEnd_ = NEVER;
            }
        }
        // Finishing before the edge is handled lets a slot that opens at this very moment see the
        // conversion as over.
        if (conversionEnd_ != NEVER && now >= conversionEnd_) FinishConversion();
    }
    const PinMask changed = static_cast<PinMask>(levels.high ^ previous_);
    previous_ = levels.high;
    if (changed & DQ) {
        if (levels.high & DQ) {
            OnRise(now);
        } else {
            OnFall(now);
        }
    }
    nextEvent_ = event_ != Event::NONE ? std::min(eventAt_, conversionEnd_) : conversionEnd_;
    // Asks for a wake-up just past the deadline so that a missing pull-up is noticed without an
    // edge. The extra 1 matches the strict comparison above, which still accepts the deadline
    // itself.
    if (conversionNeedsStrongPullUp_ && conversionEnd_ != NEVER && !strongPullUpSeen_) {
        nextEvent_ = std::min(nextEvent_, strongPullUpDeadline_ + 1);
    }
    // The next wake-up must lie after the present, or simulated time could stand still.
    if (nextEvent_ <= now) nextEvent_ = now + 1;
}

void ChipThermometer::OnEvent(BusLevels levels, Nanoseconds now) {
    const Event event = event_;
    event_ = Event::NONE;
    switch (event) {
        case Event::SAMPLE:
            BitReceived((levels.high & DQ) != 0, now);
            break;
        case Event::RELEASE:
            Float(DQ);
            break;
        case Event::PRESENCE_START:
            PullLow(DQ);
            Schedule(Event::PRESENCE_END, now + PRESENCE_LENGTH);
            break;
        case Event::PRESENCE_END:
            Float(DQ);
            break;
        case Event::NONE:
            break;
    }
}

void ChipThermometer::OnRise(Nanoseconds now) {
    if (masterFall_ == NEVER) return;  // the end of our own pulse
    const Nanoseconds low = now - masterFall_;
    masterFall_ = NEVER;
    // A shorter low is an ordinary slot, already dealt with at its fall. A zero sent by the chip
    // also ends up here, since its 30 us hold is far below the limit.
    if (low >= RESET_MINIMUM) {
        Float(DQ);
        state_ = State::ROM_COMMAND;
        // The reset's own low may have been sampled as a zero bit 30 us in, so the count and the
        // partial byte are cleared. A running conversion is left alone.
        bitCount_ = 0;
        shift_ = 0;
        Schedule(Event::PRESENCE_START, now + PRESENCE_DELAY);
    }
}

void ChipThermometer::OnFall(Nanoseconds now) {
    if (pullsLow_ & DQ) return;  // our own pulse
    masterFall_ = now;
    // A one needs no action: the line is left to the pull-up. A zero extends the master's low
    // until the RELEASE event.
    auto sendBit = [&](bool bit) {
        if (!bit) {
            PullLow(DQ);
            Schedule(Event::RELEASE, now + ZERO_HOLD);
        }
    };
    switch (state_) {
        case State::SEND:
            sendBit(NextSendBit());
            break;
        // Each ROM bit takes three slots: the chip sends the bit, then its complement, then
        // samples the master's choice. Since any chip can hold the line low, a master reading 0
        // twice knows that chips with both values remain.
        case State::SEARCH: {
            const bool romBit =
                ((rom_[static_cast<std::size_t>(searchBit_ / 8)] >> (searchBit_ % 8)) & 1u) != 0;
            if (searchStep_ == 0) {
                sendBit(romBit);
                searchStep_ = 1;
            } else if (searchStep_ == 1) {
                sendBit(!romBit);
                searchStep_ = 2;
            } else {
                Schedule(Event::SAMPLE, now + SAMPLE_DELAY);
            }
            break;
        }
        case State::DONE:
            // With Slots::ONES neither test applies and the line stays high, so the master reads
            // ones.
            if (slots_ == Slots::CONVERSION) sendBit(!Converting(now));
            if (slots_ == Slots::POWER) sendBit(!Options().parasite);
            break;
        case State::ROM_COMMAND:
        case State::MATCH_ROM:
        case State::FUNCTION_COMMAND:
        case State::RECEIVE:
            Schedule(Event::SAMPLE, now + SAMPLE_DELAY);
            break;
        case State::IDLE:
            break;
    }
}

void ChipThermometer::BitReceived(bool bit, Nanoseconds now) {
    switch (state_) {
        case State::ROM_COMMAND:
        case State::FUNCTION_COMMAND:
        case State::RECEIVE:
            // Bits arrive least significant first: 0x44 comes as 0, 0, 1, 0, 0, 0, 1, 0.
            shift_ |= (bit ? 1u : 0u) << bitCount_;
            if (++bitCount_ == 8) {
                const uint8_t value = static_cast<uint8_t>(shift_);
                bitCount_ = 0;
                shift_ = 0;
                ByteReceived(value, now);
            }
            break;
        case State::MATCH_ROM: {
            const bool romBit =
                ((rom_[static_cast<std::size_t>(bitCount_ / 8)] >> (bitCount_ % 8)) & 1u) != 0;
            // The first differing bit silences the chip until the next reset. Here bitCount_ runs
            // over all 64 ROM bits, hence its return to 0 before the function command.
            if (bit != romBit) {
                state_ = State::IDLE;
            } else if (++bitCount_ == 64) {
                state_ = State::FUNCTION_COMMAND;
                bitCount_ = 0;
            }
            break;
        }
        case State::SEARCH: {
            const bool romBit =
                ((rom_[static_cast<std::size_t>(searchBit_ / 8)] >> (searchBit_ % 8)) & 1u) != 0;
            searchStep_ = 0;
            // The master chose the other branch, so this chip drops out and leaves the search to
            // the rest.
            if (bit != romBit) {
                state_ = State::IDLE;
            } else if (++searchBit_ == 64) {
                state_ = State::FUNCTION_COMMAND;
                bitCount_ = 0;
            }
            break;
        }
        default:
            break;
    }
}

void ChipThermometer::ByteReceived(uint8_t value, Nanoseconds now) {
    if (state_ == State::RECEIVE) {
        // Bytes wait in receiving_ until the last one is in; a reset before that leaves the
        // scratchpad unchanged.
        receiving_[received_++] = value;
        if (received_ == SettingBytes()) {
            scratchpad_[2] = receiving_[0];
            scratchpad_[3] = receiving_[1];
            if (!facts_.countsHalfDegrees)
                scratchpad_[4] = static_cast<uint8_t>((receiving_[2] & 0x60) | 0x1F);
            UpdateScratchpadCrc();
            state_ = State::DONE;
            slots_ = Slots::ONES;
        }
        return;
    }
    if (state_ == State::FUNCTION_COMMAND) return FunctionCommand(value, now);
    switch (value) {  // ROM commands
        case OneWireCommand::READ_ROM:
            // Once the ROM code is out, a function command may follow without another ROM command.
            afterSend_ = State::FUNCTION_COMMAND;
            Send(rom_.data(), 8);
            break;
        case OneWireCommand::MATCH_ROM:
            state_ = State::MATCH_ROM;
            bitCount_ = 0;
            break;
        case OneWireCommand::SKIP_ROM:
            state_ = State::FUNCTION_COMMAND;
            break;
        case OneWireCommand::ALARM_SEARCH:
            // A chip without an alarm stays silent, so it takes no part in the search that
            // follows.
            if (!AlarmCondition()) {
                state_ = State::IDLE;
                break;
            }
            [[fallthrough]];
        case OneWireCommand::SEARCH_ROM:
            state_ = State::SEARCH;
            searchBit_ = 0;
            searchStep_ = 0;
            break;
        default:
            state_ = State::IDLE;
            break;
    }
}

void ChipThermometer::FunctionCommand(uint8_t value, Nanoseconds now) {
    // The usual outcome of a command, set first so that the cases below change only what differs;
    // Send and WRITE_SCRATCHPAD need another state.
    state_ = State::DONE;
    slots_ = Slots::ONES;
    switch (value) {
        case OneWireCommand::CONVERT_T:
            conversionEnd_ = now + ConversionTime();
            conversionNeedsStrongPullUp_ = Options().parasite;
            strongPullUpSeen_ = false;
            // Counted from the sampling of the command's last bit, 30 us into its slot, not from
            // the slot's end.
            strongPullUpDeadline_ = now + STRONG_PULL_UP_WINDOW;
            slots_ = Slots::CONVERSION;
            break;
        case OneWireCommand::READ_SCRATCHPAD:
            afterSend_ = State::DONE;
            Send(scratchpad_.data(), 9);
            break;
        case OneWireCommand::WRITE_SCRATCHPAD:  // TH, TL (and the configuration)
            state_ = State::RECEIVE;
            received_ = 0;
            bitCount_ = 0;
            shift_ = 0;
            break;
        case OneWireCommand::COPY_SCRATCHPAD:
            // The copy completes at once, so slots read after it give ones straight away.
            for (int i = 0; i < SettingBytes(); ++i)
                WriteMemory(static_cast<std::size_t>(i), scratchpad_[2 + i]);
            break;
        case OneWireCommand::RECALL_E2:
            scratchpad_[2] = ReadMemory(0);
            scratchpad_[3] = ReadMemory(1);
            if (!facts_.countsHalfDegrees)
                scratchpad_[4] = static_cast<uint8_t>((ReadMemory(2) & 0x60) | 0x1F);
            UpdateScratchpadCrc();
            break;
        case OneWireCommand::READ_POWER_SUPPLY:
            slots_ = Slots::POWER;
            break;
        default:
            state_ = State::IDLE;
            break;
    }
}

// Sends from a copy, so a conversion that finishes during the reading cannot mix new bytes with
// old ones or with an old CRC. The caller sets afterSend_, the state that follows the last bit.
void ChipThermometer::Send(const uint8_t* data, int length) {
    std::copy(data, data + length, sendBuffer_.begin());
    sendLength_ = length;
    sendBit_ = 0;
    state_ = State::SEND;
}

bool ChipThermometer::NextSendBit() {
    const int index = sendBit_++;
    const bool bit = ((sendBuffer_[static_cast<std::size_t>(index / 8)] >> (index % 8)) & 1u) != 0;
    // The state changes while the last bit is still being returned; the caller sends that bit in
    // the current slot, and the next fall is handled in the new state.
    if (sendBit_ == sendLength_ * 8) {
        state_ = afterSend_;
        slots_ = Slots::ONES;
        bitCount_ = 0;
        shift_ = 0;
    }
    return bit;
}

void ChipThermometer::FinishConversion() {
    conversionEnd_ = NEVER;
    if (facts_.countsHalfDegrees) {
        uint16_t halves = 0;
        HalfDegreeReading(Options().temperature, halves, scratchpad_[6]);
        scratchpad_[0] = static_cast<uint8_t>(halves & 0xFF);
        scratchpad_[1] = static_cast<uint8_t>(halves >> 8);
        scratchpad_[7] = COUNT_PER_C;
        UpdateScratchpadCrc();
        return;
    }
    const int resolution = (scratchpad_[4] >> 5) & 3;
    // Bits below the resolution read 0.
    const uint16_t mask = static_cast<uint16_t>(0xFFFFu << (3 - resolution));
    const uint16_t word = TemperatureWord(Options().temperature) & mask;
    scratchpad_[0] = static_cast<uint8_t>(word & 0xFF);
    scratchpad_[1] = static_cast<uint8_t>(word >> 8);
    UpdateScratchpadCrc();
}

}  // namespace sim
