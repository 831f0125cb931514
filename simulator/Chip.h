// A target chip on the box's pins. A chip sees only the levels of the pins it
// is wired to, its supply and the time; it answers by pulling pins low or
// driving them high, like a real chip on a real board.
#ifndef BEXIL_SIM_CHIP_H
#define BEXIL_SIM_CHIP_H

#include <cstdint>
#include <vector>

#include "ChipOptions.h"
#include "Pins.h"

namespace sim {

// What the bus looks like to a chip at one moment.
struct BusLevels {
    PinMask high;        // resolved level of every pin, 1 = high
    PinMask strongHigh;  // pins the box actively drives high (strong pull-up)
};

class Chip {
  public:
    explicit Chip(const ChipOptions& options);
    virtual ~Chip();
    Chip(const Chip&) = delete;
    Chip& operator=(const Chip&) = delete;

    // The bus levels changed, or time passed to NextEvent(); `now` never goes back.
    virtual void OnPins(BusLevels levels, Nanoseconds now) = 0;
    // The supply voltage changed (0 = off).
    void OnSupply(int millivolts, BusLevels levels, Nanoseconds now);

    // The shift engine is about to read up to `count` bytes in its mode 0
    // (clock idle low, each bit sampled just before its rising edge, D left
    // as it is): eight clock periods `period` a byte from `now`, the first
    // rising edge after `firstHalf`. The bus has checked that nothing else
    // watches the pins, that the clock is low, that the box does not pull
    // `input` low and that no event of the chip falls inside these bytes. A
    // chip that can give the same samples and end in the same state as under
    // the edges played one by one takes as many bytes as it can that way and
    // returns how many (0: none, nothing changed; the edges are played).
    virtual int ClockBytesIn(BusLevels /*levels*/, PinMask /*input*/, Nanoseconds /*now*/,
                             Nanoseconds /*firstHalf*/, Nanoseconds /*period*/, uint8_t* /*sampled*/,
                             int /*count*/) {
        return 0;
    }

    // The shift engine is about to shift `count` bytes out in its mode 0
    // (clock idle low, D set before each rising edge, the input ignored):
    // `values[i]` goes out least significant bit first, eight clock periods
    // `period` a byte from `now`, the first rising edge after `firstHalf`; the
    // box leaves D at the last bit. The bus has checked the same as for
    // ClockBytesIn, and that the chip does not pull D low. A chip that can end
    // in the same state as under the edges played one by one takes as many
    // bytes as it can that way and returns how many (0: none, nothing
    // changed; the edges are played).
    virtual int ClockBytesOut(BusLevels /*levels*/, Nanoseconds /*now*/, Nanoseconds /*firstHalf*/,
                              Nanoseconds /*period*/, const uint8_t* /*values*/, int /*count*/) {
        return 0;
    }

    PinMask PullsLow() const { return pullsLow_; }
    PinMask DrivesHigh() const { return drivesHigh_; }
    // The next moment the chip changes on its own (end of a write cycle, a
    // presence pulse); NEVER when nothing is pending.
    Nanoseconds NextEvent() const { return nextEvent_; }

    // The persistent contents, in the layout of the image file.
    const std::vector<uint8_t>& Memory() const { return memory_; }
    void LoadMemory(const std::vector<uint8_t>& contents);
    // For reading an image straight into the chip: the memory as stored, counted as saved.
    std::vector<uint8_t>& MemoryForLoading() {
        memoryChanged_ = false;
        return memory_;
    }
    bool MemoryChanged() const { return memoryChanged_; }
    void MarkMemorySaved() { memoryChanged_ = false; }

    int SupplyCurrentMilliamperes() const { return options_.supplyCurrentMa; }
    bool Powered() const { return powered_; }

  protected:
    // Whether the chip works at this supply (0 = off).
    virtual bool SupplyUsable(int millivolts) const = 0;
    // Called when the chip gains a usable supply: the power-up state.
    virtual void OnPowerUp(Nanoseconds now) = 0;
    // Called when the supply goes; the chip lets go of every pin.
    virtual void OnPowerDown();

    // A memory byte as the array returns it (stuck bits read 0).
    uint8_t ReadMemory(std::size_t address) const {
        return stuckMask_.empty() ? memory_[address] : memory_[address] & ~stuckMask_[address];
    }
    // ReadMemory of `count` bytes from `address` (none past the end), each
    // through `map` into `out`.
    template <typename Map>
    void ReadMemoryRun(std::size_t address, std::size_t count, uint8_t* out, const Map& map) const {
        const uint8_t* bytes = memory_.data() + address;
        if (stuckMask_.empty()) {
            for (std::size_t k = 0; k < count; ++k) out[k] = map(bytes[k]);
            return;
        }
        const uint8_t* stuck = stuckMask_.data() + address;
        for (std::size_t k = 0; k < count; ++k) out[k] = map(static_cast<uint8_t>(bytes[k] & ~stuck[k]));
    }
    void WriteMemory(std::size_t address, uint8_t value);
    std::size_t MemorySize() const { return memory_.size(); }

    // A deterministic pseudo-random bit: what a too fast clock reads.
    bool GarbageBit();

    void Release() { pullsLow_ = 0, drivesHigh_ = 0; }
    void Drive(PinMask pin, bool high);
    void Float(PinMask pin) {
        pullsLow_ &= static_cast<PinMask>(~pin), drivesHigh_ &= static_cast<PinMask>(~pin);
    }
    void PullLow(PinMask pin) { pullsLow_ |= pin; }

    const ChipOptions& Options() const { return options_; }
    int SupplyMillivolts() const { return supplyMillivolts_; }

    PinMask pullsLow_ = 0;
    PinMask drivesHigh_ = 0;
    Nanoseconds nextEvent_ = NEVER;

  private:
    ChipOptions options_;
    std::vector<uint8_t> memory_;
    std::vector<uint8_t> stuckMask_;  // empty without stuck bits
    bool memoryChanged_ = false;
    bool powered_ = false;
    int supplyMillivolts_ = 0;
    uint32_t garbageState_ = 0xACE1u;
};

}  // namespace sim

#endif
