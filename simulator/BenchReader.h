// Reads a bench file (INI text; see docs/bench.md). Strict: an unknown
// section, key or value fails the whole bench with one message naming the
// file and the line.
#ifndef BEXIL_SIM_BENCH_READER_H
#define BEXIL_SIM_BENCH_READER_H

#include <cstddef>
#include <string>

#include "BenchConfig.h"

namespace sim {

// Far more than any bench: a larger file is refused unread.
constexpr std::size_t LARGEST_BENCH_FILE = 1 << 20;

// Only a regular file is read; a FIFO, a device or a folder is refused
// with the reason, before a byte of it is read.
bool ReadBenchFile(const std::string& path, BenchConfig& config, std::string& error);
// The same from text already in memory; relative paths are taken from `folder`.
bool ParseBench(const std::string& text, const std::string& folder, BenchConfig& config, std::string& error);

}  // namespace sim

#endif
