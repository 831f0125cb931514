// What a bench file describes: the boxes, their chips and faults, and the
// global settings.
#ifndef BEXIL_SIM_BENCH_CONFIG_H
#define BEXIL_SIM_BENCH_CONFIG_H

#include <cstdint>
#include <string>
#include <vector>

#include "ChipOptions.h"

namespace sim {

// One step of the traffic another I2C master on the bench sends while the
// analyser runs.
struct I2CTrafficStep {
    enum Kind { START, STOP, WRITE, READ_ACK, READ_NACK } kind;
    uint8_t value;
};

struct BoxConfig {
    uint32_t serial = 0;
    ChipOptions chip;
    std::string imagePath;  // empty: contents live only in memory
    // A missing image starts with the default bench's recognisable contents
    // (made only when needed); otherwise the chip starts erased.
    bool recognisableContents = false;
    long unplugAfter = -1;  // answers until the box vanishes; -1 never
    bool goButtonPressed = false;
    // Virtual times, rising, at which someone presses the GO button; each
    // press is reported once, by the first QCheckGoButton at or after it.
    std::vector<uint64_t> goPressNanoseconds;
    int vppCurrentMa = 0;         // what the target draws from VPP
    int vddMaxMillivolts = 5500;  // the highest VDD the box's supply reaches
    std::vector<I2CTrafficStep> i2cTraffic;
    int sourceLine = 0;  // line of the [box] header, for messages
};

struct BenchConfig {
    std::vector<BoxConfig> boxes;
    std::string tracePath;
    int traceLine = 0;  // line of the trace key, for messages
    bool realtime = false;
};

}  // namespace sim

#endif
