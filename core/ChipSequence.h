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
    // Puts the image's covered bytes on the chip; false, with the first
    // problem noted in the session, when the chip or the box did not answer a
    // step as it should (the written values themselves are confirmed by a
    // verification).
    virtual bool WriteOpened(ProgrammerSession& session, DeviceModel& device) const;
    // Reads the whole chip into target (data or verifyData) only when every
    // answer is the chip's data; otherwise logs "Data read failed", leaves
    // target alone and gives false.
    virtual bool ReadOpened(ProgrammerSession& session, DeviceModel& device,
                            std::vector<unsigned char>& target) const;
    // Erases the whole chip; false when it did not confirm the erase (a
    // chip without an erase of its own gives false).
    virtual bool EraseOpened(ProgrammerSession& session, DeviceModel& device) const;
    // A thermometer's reading in degrees C; none when the chip did not answer.
    virtual std::optional<double> MeasureOpened(ProgrammerSession& session, DeviceModel& device) const;
};

#endif
