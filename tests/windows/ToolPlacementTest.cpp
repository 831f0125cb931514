// Where a tool window may lie so that its caption can be grabbed, and the
// sizes it may take.
#include <gtest/gtest.h>

#include "ToolPlacement.h"

namespace {
struct PlaceCase {
    const char* what;
    wxRect window;
    wxPoint expected;
};
}  // namespace

TEST(ToolPlacement, AnUnreachableCaptionIsPulledBackJustEnough) {
    // A 1000 x 600 client area; the caption of a window at x spans x + 4 to
    // x + width - 4 and is 22 high from y + 4. 40 x 11 of it stay inside.
    const wxSize area(1000, 600);
    const PlaceCase cases[] = {
        {"inside", {100, 100, 300, 200}, {100, 100}},
        {"partly outside, strips inside", {-256, -15, 300, 200}, {-256, -15}},
        {"right strip at the right edge", {956, 585, 300, 200}, {956, 585}},
        {"caption above the client area", {100, -36, 300, 200}, {100, -15}},
        {"far above", {100, -5000, 300, 200}, {100, -15}},
        {"right of the client area", {1500, 100, 300, 200}, {956, 100}},
        {"below the client area", {100, 700, 300, 200}, {100, 585}},
        {"left of the client area", {-1500, 100, 300, 200}, {-256, 100}},
        {"beyond a corner", {-1500, 4000, 300, 200}, {-256, 585}},
        {"a caption narrower than the strip is kept whole", {-100, 100, 30, 40}, {-4, 100}},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(ReachableToolPosition(c.window, area), c.expected) << c.what;
        EXPECT_EQ(IsToolCaptionReachable(c.window, area), c.window.GetPosition() == c.expected) << c.what;
    }
    // In a client area narrower than the strip the caption's left end stays inside.
    EXPECT_EQ(ReachableToolPosition(wxRect(500, 500, 60, 40), wxSize(20, 5)), wxPoint(-16, -10));
    // A client area not laid out yet moves nothing.
    EXPECT_EQ(ReachableToolPosition(wxRect(5000, -900, 300, 200), wxSize(0, 0)), wxPoint(5000, -900));
}

TEST(ToolPlacement, SizesStayWithinWhatTheMainWindowMayTake) {
    EXPECT_EQ(LimitToolSize(wxSize(33000, 33000)), wxSize(5000, 4000));
    EXPECT_EQ(LimitToolSize(wxSize(5000, 4000)), wxSize(5000, 4000));
    EXPECT_EQ(LimitToolSize(wxSize(300, 200)), wxSize(300, 200));
    EXPECT_EQ(LimitToolSize(wxSize(0, 3)), wxSize(50, 40));
}
