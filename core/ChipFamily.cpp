/*
 * Joins the family's shared facts with one member's into a row that copies the vectors and the
 * hint but borrows the strings and the sequence, which must outlive it.
 */
#include "ChipFamily.h"

ChipDescription ChipFamily::Member(const ChipMember& member) const {
    ChipDescription row = {
        member.name,
        member.description,
        std::string(pinout) + "\n" + wiring,
        {{1, member.memoryBytes}},
        actions,
        settings,
        {},
        sequence,
    };
    row.bus = bus;
    row.family = name;
    row.i2c.pageSize = member.pageSize;
    row.i2c.addressBytes = member.addressBytes;
    row.i2c.blockSelectBits = member.blockSelectBits;
    row.i2c.writeCycleMaximumMicroseconds = writeCycleMaximumMicroseconds;
    return row;
}
