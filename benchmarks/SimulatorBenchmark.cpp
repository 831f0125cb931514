// The whole M25P80 read of the programmer application (WholeFlashRead.h).
// Reports CPU time and the simulated bus bits per second, with the trace off
// (the normal case) or on (BEXIL_BENCHMARK_TRACE set).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchFolder.h"
#include "WholeFlashRead.h"

namespace {

constexpr double READ_BYTES = FLASH_SIZE;

void WholeFlashRead(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ReadWholeFlash());
    // 32 command and address bits plus 8 bits for each of the 1 MiB read.
    const double bits = 32.0 + 8.0 * READ_BYTES;
    state.counters["simulated_bits_per_second"] =
        benchmark::Counter(bits, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(WholeFlashRead)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

int main(int argc, char** argv) {
    // The library reads its bench at the first command: one bench per process.
    BenchFolder bench;
    const bool traced = std::getenv("BEXIL_BENCHMARK_TRACE") != nullptr;
    bench.WriteBench(std::string(traced ? "[bench]\ntrace = trace.vcd\n" : "") +
                     "[box 25F080]\nchip = M25P80\nimage = flash.bin\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
