/*
 * Default operations that report failure at once and leave the read target alone, so a chip's
 * sequence overrides just what it supports.
 */
#include "ChipSequence.h"

bool ChipSequence::WriteOpened(ProgrammerSession&, DeviceModel&) const {
    return false;
}

bool ChipSequence::ReadOpened(ProgrammerSession&, DeviceModel&, std::vector<unsigned char>&) const {
    return false;
}

bool ChipSequence::EraseOpened(ProgrammerSession&, DeviceModel&) const {
    return false;
}

std::optional<double> ChipSequence::MeasureOpened(ProgrammerSession&, DeviceModel&) const {
    return std::nullopt;
}
