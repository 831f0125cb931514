// The programmer application's whole M25P80 read through the library: 2048
// QShiftBytes_In calls of 512 bytes, 64 blocks of 16384 answers collected
// with AGetStatus and AGetBlock.
#ifndef BEXIL_BENCHMARKS_WHOLE_FLASH_READ_H
#define BEXIL_BENCHMARKS_WHOLE_FLASH_READ_H

#include <cstdint>
#include <vector>

constexpr int32_t FLASH_SERIAL = 0x25F080;
constexpr int FLASH_SIZE = 1 << 20;

// Opens the box, reads the whole flash and closes it; the 1 MiB read.
std::vector<uint8_t> ReadWholeFlash();

#endif
