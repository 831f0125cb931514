// A VCD file of the resolved pin levels, stamped with virtual time, for a
// waveform viewer or a protocol decoder. Changes at one instant are merged so
// that only the level the bus settled to is written.
#ifndef BEXIL_SIM_VCD_TRACE_H
#define BEXIL_SIM_VCD_TRACE_H

#include <cstdio>
#include <string>

#include "Pins.h"

namespace sim {

class VcdTrace {
  public:
    // Opens (truncates) the file; Good() tells whether that worked.
    explicit VcdTrace(const std::string& path);
    ~VcdTrace();
    VcdTrace(const VcdTrace&) = delete;
    VcdTrace& operator=(const VcdTrace&) = delete;

    bool Good() const { return file_ != nullptr; }
    void Change(Nanoseconds time, PinMask levels);
    // Writes what is pending and a closing time stamp, so the last levels count.
    void Flush(Nanoseconds now);

  private:
    void WritePending();

    std::FILE* file_ = nullptr;
    bool pending_ = false;
    Nanoseconds pendingTime_ = 0;
    PinMask pendingLevels_ = 0;
    bool written_ = false;
    PinMask writtenLevels_ = 0;
    Nanoseconds lastTime_ = 0;
};

}  // namespace sim

#endif
