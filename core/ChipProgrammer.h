// The actions of a chip on its device model: Write (and the verification
// after it), Read, Verify, the flash's Erase and the thermometer's Read, each
// one box session with its closing message in the log. A front end's stop
// ends any of them at the next block or page, the box closed, as a failure
// (CANCELLED). An action that failed or was stopped never ends with a line
// that says it is done.
#ifndef BEXIL_CHIP_PROGRAMMER_H
#define BEXIL_CHIP_PROGRAMMER_H

#include <string>

#include "ActionOutcome.h"
#include "ChipDescription.h"

class DeviceModel;
class ProgrammerSession;

class ChipProgrammer {
  public:
    ChipProgrammer(DeviceModel& device, ProgrammerSession& session);

    ActionOutcome Run(ActionKind kind);
    // Verifies afterwards unless the chip's VerifyAfterWrite setting is off.
    ActionOutcome Write();
    // The image changes only when every byte came from the chip.
    ActionOutcome Read();
    // Reads the chip into verifyData and logs every word that differs from the image.
    ActionOutcome Verify();
    ActionOutcome ReadTemperature();
    // Erases the whole chip.
    ActionOutcome Erase();

  private:
    ActionOutcome ReadChip(bool intoData, const std::string& verb);
    // The outcome of an action and its one closing line, logged: `doneLine`
    // when it succeeded, else the verb, how it ended and the first cause
    // ("Write failed: the 24LC02 did not acknowledge page 0x08; the chip is
    // partly programmed (1 of 32 pages).").
    ActionOutcome Ended(ActionOutcome::Result result, const std::string& verb,
                        const std::string& doneLine = {});

    DeviceModel& device;
    ProgrammerSession& session;
};

#endif
