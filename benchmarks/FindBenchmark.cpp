// Finding a byte pattern in the whole 1 MiB memory of the M25P80, forward and
// backward, beside the C library's memmem over the same bytes in the same run
// (the anchor: the least a search over these bytes can cost).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "ByteSearch.h"

namespace {
const std::size_t kFlashBytes = 1u << 20;

// Random bytes (a programmed flash), or an erased flash of 0xFF; the pattern
// DE AD BE EF (or FF FF FF FE) only in the last four bytes.
std::vector<unsigned char> Memory(bool erased) {
    std::vector<unsigned char> bytes(kFlashBytes, 0xFF);
    if (!erased) {
        std::mt19937 random(1);
        for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random() & 0xFF);
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
            if (bytes[i] == 0xDE && bytes[i + 1] == 0xAD) bytes[i + 1] = 0;
    }
    const std::vector<unsigned char> tail = erased ? std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFE}
                                                   : std::vector<unsigned char>{0xDE, 0xAD, 0xBE, 0xEF};
    std::copy(tail.begin(), tail.end(), bytes.end() - 4);
    return bytes;
}

std::vector<unsigned char> Pattern(bool erased) {
    return erased ? std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFE}
                  : std::vector<unsigned char>{0xDE, 0xAD, 0xBE, 0xEF};
}

void FindForward(benchmark::State& state) {
    const bool erased = state.range(0) != 0;
    const std::vector<unsigned char> memory = Memory(erased), pattern = Pattern(erased);
    for (auto _ : state) {
        auto at = FindBytes(memory.data(), memory.size(), pattern, 0, true);
        benchmark::DoNotOptimize(at);
        if (!at || *at != kFlashBytes - 4) state.SkipWithError("wrong match");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFlashBytes));
}

// From the end backward to the match just after the start: the whole memory.
void FindBackward(benchmark::State& state) {
    const bool erased = state.range(0) != 0;
    std::vector<unsigned char> memory = Memory(erased);
    const std::vector<unsigned char> pattern = Pattern(erased);
    std::copy(pattern.begin(), pattern.end(), memory.begin() + 1);
    std::fill(memory.end() - 4, memory.end(), erased ? 0xFF : 0x00);
    for (auto _ : state) {
        auto at = FindBytes(memory.data(), memory.size(), pattern, memory.size(), false);
        benchmark::DoNotOptimize(at);
        if (!at || *at != 1) state.SkipWithError("wrong match");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFlashBytes));
}

void MemmemAnchor(benchmark::State& state) {
    const bool erased = state.range(0) != 0;
    const std::vector<unsigned char> memory = Memory(erased), pattern = Pattern(erased);
    for (auto _ : state) {
        const void* at = memmem(memory.data(), memory.size(), pattern.data(), pattern.size());
        benchmark::DoNotOptimize(at);
        if (at != memory.data() + kFlashBytes - 4) state.SkipWithError("wrong match");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFlashBytes));
}
}  // namespace

// Argument 0: a programmed flash of random bytes; 1: an erased flash.
BENCHMARK(FindForward)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindBackward)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemmemAnchor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
