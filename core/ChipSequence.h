// The bus code of one chip. Each operation starts with the box open (and, for
// a write, the user's image taken) and ends with the box closed.
#ifndef BEXIL_CHIP_SEQUENCE_H
#define BEXIL_CHIP_SEQUENCE_H

#include <optional>
#include <vector>

class DeviceModel;
class ProgrammerSession;

class ChipSequence {
  public:
    virtual ~ChipSequence() = default;
    // Puts data on the chip; false when a step it depends on did not answer
    // as it should (the written words themselves are not confirmed: a
    // verification is).
    virtual bool WriteOpened(ProgrammerSession& session, DeviceModel& device) const;
    // Reads the whole chip into target (data or verifyData) only when every
    // answer is the chip's data; otherwise logs "Data read failed", leaves
    // target alone and gives false.
    virtual bool ReadOpened(ProgrammerSession& session, DeviceModel& device,
                            std::vector<unsigned char>& target) const;
    // Erases the whole chip; false when it did not confirm the erase (a
    // chip without an erase of its own gives false).
    virtual bool EraseOpened(ProgrammerSession& session, DeviceModel& device) const;
    // Whether a Write that gave false is still verified (when the setting
    // asks for it): true where a failed step may still have written.
    virtual bool VerifyAfterFailedWrite() const { return true; }
    // A thermometer's reading in degrees C; none when the chip did not answer.
    virtual std::optional<double> MeasureOpened(ProgrammerSession& session, DeviceModel& device) const;
};

#endif
