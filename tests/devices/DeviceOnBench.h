// A device in a real frame driving the real simulated library, with the bench
// file and the chip images in the temporary HOME folder.
#ifndef BEXIL_TEST_DEVICE_ON_BENCH_H
#define BEXIL_TEST_DEVICE_ON_BENCH_H

#include "BenchFolder.h"
#include "DeviceInFrame.h"
#include "ProgrammerLibrary.h"

class DeviceOnBench : public DeviceInFrame {
  public:
    // Writes the bench file and the chip image (when given) into the bench
    // folder, points the library at it and binds a private copy of the library.
    explicit DeviceOnBench(const std::string& benchText, const std::vector<unsigned char>& chipImage = {});

    // The chip image the bench text names chip.bin.
    std::vector<unsigned char> Chip() const { return bench.ReadImage("chip.bin"); }
    ~DeviceOnBench() override;

    BenchFolder bench;
    ProgrammerLibrary library;

  protected:
    ProgrammerLibrary* Library() override { return &library; }
};

#endif
