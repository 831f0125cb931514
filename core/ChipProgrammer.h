// The actions of a chip on its device model: Write (and the verification
// after it), Read, Verify, the flash's Erase and the thermometer's Read, each
// one box session with its closing message in the log. A front end's stop
// ends any of them at the next block or page, the box closed, as a failure
// (CANCELLED).
#ifndef BEXIL_CHIP_PROGRAMMER_H
#define BEXIL_CHIP_PROGRAMMER_H

#include <wx/string.h>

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
    ActionOutcome ReadChip(bool intoData);
    // The end of every action stopped by the front end: its sequence has left
    // the chip and closed the box; the log says so before the closing message.
    ActionOutcome EndCancelled(const wxString& closingMessage);

    DeviceModel& device;
    ProgrammerSession& session;
};

#endif
