// A device in a real frame driving the real simulated library of
// LibraryOnBench, with the configuration in the temporary HOME folder.
#ifndef BEXIL_TEST_DEVICE_ON_BENCH_H
#define BEXIL_TEST_DEVICE_ON_BENCH_H

#include "DeviceInFrame.h"
#include "LibraryOnBench.h"

class DeviceOnBench : public DeviceInFrame, public LibraryOnBench {
  public:
    explicit DeviceOnBench(const std::string& benchText, const std::vector<unsigned char>& chipImage = {})
        : LibraryOnBench(benchText, chipImage) {}

  protected:
    ProgrammerLibrary* Library() override { return &library; }
};

#endif
