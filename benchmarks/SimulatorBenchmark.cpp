// The whole M25P80 read of the programmer application: 2048 QShiftBytes_In
// calls of 512 bytes, 64 blocks of 16384 answers collected with AGetStatus
// and AGetBlock. Reports CPU time and the simulated bus bits per second, with
// the trace off (the normal case) and on.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchFolder.h"
#include "BexilCommands.h"

namespace {

constexpr int32_t FLASH_SERIAL = 0x25F080;
constexpr int BLOCK = 16384;
constexpr int BLOCKS = 64;

void ReadWholeFlash(std::vector<uint32_t>& block) {
    QOpenProg(FLASH_SERIAL);
    QSetGPIOAnswer(0);
    QSetActiveLED(5);
    QPoweronVdd(20000, 3300);
    QSetShiftSpeed(2);
    QSetPins(0x30A);
    QDelay(100);
    QSetPins(0x200);
    QDelay(1);
    QShiftByte(0xC0, 0);
    for (int i = 0; i < 3; ++i) QShiftByte(0, 0);
    for (int b = 0; b < BLOCKS; ++b) {
        for (int call = 0; call < BLOCK / 512; ++call) QShiftBytes_In(0, 2, 512);
        int32_t count = 0;
        do {
            if (!AGetStatus(&count)) std::abort();
        } while (count < BLOCK);
        AGetBlock(block.data(), BLOCK, &count);
    }
    QSetPins(0x300);
    QSetActiveLED(0);
    QSetGPIOAnswer(1);
    QCloseProg();
    // The frame's own answers (open, LED, supply, mode, LED, mode, close).
    while (AGetBlocking() != 0xFFFFFFFFu) {
    }
}

void WholeFlashRead(benchmark::State& state) {
    std::vector<uint32_t> block(BLOCK);
    for (auto _ : state) ReadWholeFlash(block);
    // 32 command and address bits plus 8 bits for each of the 1 MiB read.
    const double bits = 32.0 + 8.0 * BLOCK * BLOCKS;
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
