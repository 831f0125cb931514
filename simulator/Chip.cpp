/*
 * Matches a chip name from the bench to its facts, and carries out what the chip models have in
 * common: following the supply, keeping the image memory and driving pins. ChooseChip fills the
 * kind and the one facts pointer that ChipName and ChipImageSize later follow without a check, so
 * they need options it has accepted. A Chip sizes its memory from the same options and calls the
 * model's own power-up, pin and power-down methods as the supply comes and goes.
 */
#include "Chip.h"

#include <strings.h>

namespace sim {

namespace {
constexpr ChipKind otherKinds[] = {ChipKind::NONE};

const char* KindName(ChipKind kind) {
    switch (kind) {
        case ChipKind::SPI_FLASH:
        case ChipKind::I2C_EEPROM:
        case ChipKind::MICROWIRE_EEPROM:
        case ChipKind::THERMOMETER:
        case ChipKind::NONE:
            break;
    }
    return "none";
}
}  // namespace

// The facts pointers are cleared first, so that on success only the one matching the kind is set.
// The tables are searched in a fixed order and the first match wins; when nothing matches, the
// kind keeps its former value while the pointers are null.
bool ChooseChip(const std::string& name, ChipOptions& options) {
    options.i2cEeprom = nullptr;
    options.spiFlash = nullptr;
    options.microwireEeprom = nullptr;
    options.thermometer = nullptr;
    if (const I2CEepromFacts* facts = FindI2CEeprom(name)) {
        options.kind = ChipKind::I2C_EEPROM;
        options.i2cEeprom = facts;
        return true;
    }
    if (const SpiFlashFacts* facts = FindSpiFlash(name)) {
        options.kind = ChipKind::SPI_FLASH;
        options.spiFlash = facts;
        return true;
    }
    if (const MicrowireEepromFacts* facts = FindMicrowireEeprom(name)) {
        options.kind = ChipKind::MICROWIRE_EEPROM;
        options.microwireEeprom = facts;
        return true;
    }
    if (const ThermometerFacts* facts = FindThermometer(name)) {
        options.kind = ChipKind::THERMOMETER;
        options.thermometer = facts;
        return true;
    }
    for (ChipKind kind : otherKinds) {
        if (strcasecmp(name.c_str(), KindName(kind)) != 0) continue;
        options.kind = kind;
        return true;
    }
    return false;
}

std::vector<std::string> ChipNames() {
    std::vector<std::string> names;
    for (const I2CEepromFacts& facts : I2CEepromTable()) names.emplace_back(facts.name);
    for (const MicrowireEepromFacts& facts : MicrowireEepromTable()) names.emplace_back(facts.name);
    for (const SpiFlashFacts& facts : SpiFlashTable()) names.emplace_back(facts.name);
    for (const ThermometerFacts& facts : ThermometerTable()) names.emplace_back(facts.name);
    names.emplace_back(KindName(ChipKind::NONE));
    return names;
}

const char* ChipName(const ChipOptions& options) {
    switch (options.kind) {
        case ChipKind::I2C_EEPROM:
            return options.i2cEeprom->name;
        case ChipKind::SPI_FLASH:
            return options.spiFlash->name;
        case ChipKind::MICROWIRE_EEPROM:
            return options.microwireEeprom->name;
        case ChipKind::THERMOMETER:
            return options.thermometer->name;
        case ChipKind::NONE:
            break;
    }
    return KindName(options.kind);
}

std::size_t ChipImageSize(const ChipOptions& options) {
    switch (options.kind) {
        case ChipKind::I2C_EEPROM:
            return options.i2cEeprom->size;
        case ChipKind::MICROWIRE_EEPROM:
            return options.microwireEeprom->bytes;
        case ChipKind::SPI_FLASH:
            return options.spiFlash->size;
        case ChipKind::THERMOMETER:
            // TH, TL and, on a chip of selectable resolution, the configuration.
            return options.thermometer->countsHalfDegrees ? 2 : 3;
        case ChipKind::NONE:
            break;
    }
    return 0;
}

// Memory starts as 0xFF, the erased state. The mask array is built only when there are stuck bits,
// which lets reads and writes skip the masking, and addresses past the image are dropped.
Chip::Chip(const ChipOptions& options) : options_(options), memory_(ChipImageSize(options), 0xFF) {
    if (options_.stuckBits.empty()) return;
    stuckMask_.assign(memory_.size(), 0);
    for (const auto& [address, mask] : options_.stuckBits) {
        if (address < stuckMask_.size()) stuckMask_[address] = mask;
    }
}

Chip::~Chip() = default;

// Only a crossing between usable and unusable supply resets the chip: going from 3300 to 5000 mV
// on a chip that accepts both just records the new voltage. OnPins follows OnPowerUp so that the
// chip sees at once the levels already on its pins.
void Chip::OnSupply(int millivolts, BusLevels levels, Nanoseconds now) {
    supplyMillivolts_ = millivolts;
    const bool usable = SupplyUsable(millivolts);
    if (usable && !powered_) {
        powered_ = true;
        OnPowerUp(now);
        OnPins(levels, now);
    } else if (!usable && powered_) {
        powered_ = false;
        OnPowerDown();
    }
}

void Chip::OnPowerDown() {
    Release();
    nextEvent_ = NEVER;
}

// Contents of the wrong length are cut or filled up with 0xFF, which keeps the memory at the size
// stuckMask_ was made for.
void Chip::LoadMemory(const std::vector<uint8_t>& contents) {
    memory_ = contents;
    memory_.resize(ChipImageSize(options_), 0xFF);
    memoryChanged_ = false;
}

// The address must lie inside the memory; it is not checked. Stuck bits are cleared before the
// comparison, so with mask 0x01 a write of 0xFF stores 0xFE, and repeating it does not mark the
// memory as changed.
void Chip::WriteMemory(std::size_t address, uint8_t value) {
    const uint8_t stored = stuckMask_.empty() ? value : value & static_cast<uint8_t>(~stuckMask_[address]);
    if (memory_[address] != stored) {
        memory_[address] = stored;
        memoryChanged_ = true;
    }
}

bool Chip::GarbageBit() {
    // 16-bit Galois LFSR: deterministic from run to run.
    const bool bit = (garbageState_ & 1u) != 0;
    // From the initial 0xACE1 the first bit is 1 and the state becomes 0x5670 ^ 0xB400 = 0xE270. A
    // state of 0 would give zeros for ever, but a nonzero state never leads there.
    garbageState_ = (garbageState_ >> 1) ^ (bit ? 0xB400u : 0u);
    return bit;
}

// The opposite mask is cleared first, so that the pin never stays in both masks.
void Chip::Drive(PinMask pin, bool high) {
    if (high) {
        pullsLow_ &= static_cast<PinMask>(~pin);
        drivesHigh_ |= pin;
    } else {
        drivesHigh_ &= static_cast<PinMask>(~pin);
        pullsLow_ |= pin;
    }
}

}  // namespace sim
