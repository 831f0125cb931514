// Loading and saving a 1 MiB memory as Intel HEX with the programmer's own
// file code, beside objcopy converting the same image as a whole process in
// the same run (real time for all).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "IntelHexFile.h"

extern char** environ;

namespace {

constexpr std::size_t SIZE = 1u << 20;

// An empty TMPDIR counts as unset, so that the files do not land in the root folder.
std::string Folder() {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp");
}

const std::string binaryPath = Folder() + "/bexil-intelhex-benchmark.bin";
const std::string hexPath = Folder() + "/bexil-intelhex-benchmark.hex";
const std::string outPath = Folder() + "/bexil-intelhex-benchmark.out";

// The fixed seed gives the same bytes on each call, so a later call can serve as the expected
// result.
std::vector<unsigned char> Image() {
    std::vector<unsigned char> image(SIZE);
    std::mt19937 random(14);
    for (auto& byte : image) byte = static_cast<unsigned char>(random());
    return image;
}

// Runs a program found on the PATH, without a shell, and waits for it. True only when it started
// and exited with 0; an end by a signal is false.
bool Run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    // posix_spawnp wants writable strings and a null at the end. The pointers lead into arguments,
    // which must not change until the call.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_LoadIntelHex(benchmark::State& state) {
    std::vector<unsigned char> image(SIZE);
    for (auto _ : state) {
        IntelHexSummary summary;
        std::string error;
        if (!ReadIntelHexFile(hexPath, image, summary, error)) state.SkipWithError(error.c_str());
    }
    // Checks what the last load left, outside the timed loop.
    if (image != Image()) state.SkipWithError("the file did not load back the image");
}

void BM_SaveIntelHex(benchmark::State& state) {
    const std::vector<unsigned char> image = Image();
    for (auto _ : state) {
        std::string error;
        if (!WriteIntelHexFile(outPath, image, {SIZE}, error)) state.SkipWithError(error.c_str());
    }
}

// Reads the HEX file that main wrote before the benchmarks; its output replaces whatever an
// earlier benchmark left at outPath.
void BM_AnchorObjcopyLoadWholeProcess(benchmark::State& state) {
    for (auto _ : state)
        if (!Run({"objcopy", "-I", "ihex", "-O", "binary", hexPath, outPath}))
            state.SkipWithError("objcopy failed");
}

void BM_AnchorObjcopySaveWholeProcess(benchmark::State& state) {
    for (auto _ : state)
        if (!Run({"objcopy", "-I", "binary", "-O", "ihex", binaryPath, outPath}))
            state.SkipWithError("objcopy failed");
}

// Real time, because the processor time of a child such as objcopy would not show in this
// process's own.
BENCHMARK(BM_LoadIntelHex)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnchorObjcopyLoadWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveIntelHex)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnchorObjcopySaveWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::vector<unsigned char> image = Image();
    std::string error;
    std::FILE* binary = std::fopen(binaryPath.c_str(), "wb");
    const bool written = binary && std::fwrite(image.data(), 1, image.size(), binary) == image.size();
    if (binary) std::fclose(binary);
    // Both input files must be complete before a benchmark runs. The binary one is objcopy's input
    // for saving, the HEX one the input of both loads.
    if (!written || !WriteIntelHexFile(hexPath, image, {SIZE}, error)) {
        std::fprintf(stderr, "cannot write the benchmark's files in %s\n", Folder().c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // outPath may be absent when a filter chose no benchmark that writes it; the result of the
    // removal is ignored.
    for (const std::string& path : {binaryPath, hexPath, outPath}) std::remove(path.c_str());
    return 0;
}
