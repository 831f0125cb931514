// The bench's virtual time: every bus bit, delay and strong pull-up moves it
// on by its real duration.
#ifndef BEXIL_SIM_VIRTUAL_CLOCK_H
#define BEXIL_SIM_VIRTUAL_CLOCK_H

#include "Pins.h"

namespace sim {

struct VirtualClock {
    Nanoseconds now = 0;
};

}  // namespace sim

#endif
