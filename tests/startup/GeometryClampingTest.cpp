#include <gtest/gtest.h>

#include "MainApp.h"

namespace {
struct ClampCase {
    long x, y, width, height;
    wxRect expected;
};
}  // namespace

TEST(MainWindowGeometry, IsClampedAsRemembered) {
    const ClampCase cases[] = {
        {0, 0, 1024, 768, {0, 0, 1024, 768}},      // the defaults
        {0, 0, 20, 10000, {0, 0, 50, 4000}},       // too narrow, too high
        {0, 0, 6000, 10, {0, 0, 5000, 40}},        // too wide, too low
        {10001, 0, 1024, 768, {0, 0, 1024, 768}},  // x beyond 10000
        {10000, 10000, 1024, 768, {10000, 10000, 1024, 768}},
        {0, 10001, 1024, 768, {0, 0, 1024, 768}},      // y beyond 10000
        {-1024, 0, 1024, 768, {-1024, 0, 1024, 768}},  // far edge exactly at the origin
        {-1025, 0, 1024, 768, {0, 0, 1024, 768}},      // far edge left of it
        {-300, 0, 1024, 768, {-300, 0, 1024, 768}},
        {-2000, 0, 1024, 768, {0, 0, 1024, 768}},
        {0, -50, 1024, 20, {0, 0, 1024, 40}},  // height clamped first, then -10 < 0
        {0, -768, 1024, 768, {0, -768, 1024, 768}},
        {-40, 0, 10, 768, {-40, 0, 50, 768}},  // clamped width keeps the edge at 10
        {-60, 0, 10, 768, {0, 0, 50, 768}},
    };
    for (const ClampCase& c : cases) {
        EXPECT_EQ(ClampMainWindowGeometry(c.x, c.y, c.width, c.height), c.expected)
            << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
}
