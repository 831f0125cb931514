// A VCD file of the resolved pin levels, stamped with virtual time, for a
// waveform viewer or a protocol decoder. Changes at one instant are merged so
// that only the level the bus settled to is written.
//
// Nothing is written until a box is opened: a program that only lists the
// boxes leaves the file as it is. The trace grows in a temporary file beside
// the named one, which takes the name whole when a box is closed; the next
// session goes on in a new temporary that starts with what was put in place.
// The named path is never followed as a symbolic link, and only a regular
// file is ever replaced (see AtomicFile.h).
#ifndef BEXIL_SIM_VCD_TRACE_H
#define BEXIL_SIM_VCD_TRACE_H

#include <cstdio>
#include <string>

#include "Pins.h"

namespace sim {

class VcdTrace {
  public:
    explicit VcdTrace(std::string path);
    ~VcdTrace();
    VcdTrace(const VcdTrace&) = delete;
    VcdTrace& operator=(const VcdTrace&) = delete;

    const std::string& Path() const { return path_; }
    // Whether path may take a trace: missing, or a regular file that is no
    // symbolic link; false with the reason otherwise. Nothing is opened.
    static bool Usable(const std::string& path, std::string& error);

    // Before a box session: the temporary file the session is traced into;
    // false with the reason when it cannot be made.
    bool Begin(std::string& error);
    void Change(Nanoseconds time, PinMask levels);
    // After a session: writes what is pending and a closing time stamp, so
    // the last levels count, and puts the whole trace in place; false with
    // the reason when it could not be (the named file is then as it was).
    bool Flush(Nanoseconds now, std::string& error);

  private:
    void WritePending();
    void Discard();

    std::string path_;
    std::string temporary_;
    std::FILE* file_ = nullptr;  // the temporary file of the session
    int placed_ = -1;            // the trace last put in place, carried on from
    bool pending_ = false;
    Nanoseconds pendingTime_ = 0;
    PinMask pendingLevels_ = 0;
    bool written_ = false;
    PinMask writtenLevels_ = 0;
    Nanoseconds lastTime_ = 0;
};

}  // namespace sim

#endif
