/*
 * Compares the default rectangles of the tool windows with hand-computed ones, first for a table
 * of kinds in one client area, then for a size that leaves remainders.
 */
#include <gtest/gtest.h>

#include "DefaultToolGeometry.h"

namespace {
struct GeometryCase {
    ToolKind kind;
    int memory, memoryCount;
    wxRect expected;
};
}  // namespace

TEST(DefaultToolGeometry, TilesAThousandBySixHundredClientArea) {
    // Cells are 1000 / 3 = 333 wide and 600 / 4 = 150 high; Action starts at 333 + 4 = 337 and is
    // 333 - 8 = 325 wide.
    const GeometryCase cases[] = {
        {ToolKind::Action, 0, 1, {337, 4, 325, 142}},
        {ToolKind::Settings, 0, 1, {337, 154, 325, 142}},
        {ToolKind::BitAlias, 0, 1, {337, 304, 325, 142}},
        {ToolKind::Hint, 0, 1, {670, 4, 321, 300}},
        {ToolKind::Log, 0, 1, {4, 454, 988, 138}},
        {ToolKind::Memory, 0, 1, {4, 4, 325, 442}},
        // Two memories share the upper three quarters of the left third.
        {ToolKind::Memory, 0, 2, {4, 4, 325, 217}},
        {ToolKind::Memory, 1, 2, {4, 229, 325, 217}},
    };
    for (const GeometryCase& c : cases) {
        EXPECT_EQ(DefaultToolGeometry(c.kind, wxSize(1000, 600), c.memory, c.memoryCount), c.expected)
            << static_cast<int>(c.kind) << " memory " << c.memory << " of " << c.memoryCount;
    }
}

TEST(DefaultToolGeometry, DividesTowardZero) {
    // 1001 / 3 = 333 and 601 / 4 = 150; three memories share 450.
    EXPECT_EQ(DefaultToolGeometry(ToolKind::Hint, wxSize(1001, 601)), wxRect(670, 4, 321, 300));
    // Index 2 is the third memory: y = 2 * 150 + 4 = 304, height 150 - 8 = 142.
    EXPECT_EQ(DefaultToolGeometry(ToolKind::Memory, wxSize(1001, 601), 2, 3), wxRect(4, 304, 325, 142));
}
