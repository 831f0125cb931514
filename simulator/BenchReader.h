// Reads a bench file (INI text; see docs/bench.md). Strict: an unknown
// section, key or value fails the whole bench with one message naming the
// file and the line.
#ifndef BEXIL_SIM_BENCH_READER_H
#define BEXIL_SIM_BENCH_READER_H

#include <string>

#include "BenchConfig.h"

namespace sim {

bool ReadBenchFile(const std::string& path, BenchConfig& config, std::string& error);
// The same from text already in memory; relative paths are taken from `folder`.
bool ParseBench(const std::string& text, const std::string& folder, BenchConfig& config, std::string& error);

}  // namespace sim

#endif
