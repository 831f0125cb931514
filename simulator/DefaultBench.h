// The bench used without BEXIL_BENCH: four boxes, one per chip, with their
// images in the per-user data folder ($XDG_DATA_HOME/bexil, by default
// ~/.local/share/bexil), created with recognisable contents on first use.
#ifndef BEXIL_SIM_DEFAULT_BENCH_H
#define BEXIL_SIM_DEFAULT_BENCH_H

#include <string>

#include "BenchConfig.h"

namespace sim {

constexpr uint32_t DEFAULT_SERIAL_24LC02 = 0x24C002;
constexpr uint32_t DEFAULT_SERIAL_93LC46B = 0x93C46B;
constexpr uint32_t DEFAULT_SERIAL_M25P80 = 0x25F080;
constexpr uint32_t DEFAULT_SERIAL_DS18B20 = 0x18B020;

bool MakeDefaultBench(BenchConfig& config, std::string& error);

// The contents a default-bench chip starts with: a line of text, then a pattern.
std::vector<uint8_t> RecognisableContents(const ChipOptions& chip);

}  // namespace sim

#endif
