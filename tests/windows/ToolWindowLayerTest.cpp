// The tool-window layer in a real frame: places and sizes kept exactly as
// long as the caption can be grabbed, content filling the client area, the
// close box, dragging and resizing on every side, and activation.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "ActionWindow.h"
#include "DeviceHelpWindow.h"
#include "LogWindow.h"
#include "MemoryWindow.h"
#include "SettingsWindow.h"
#include "ToolChildFrame.h"
#include "ToolParentFrame.h"
#include "ToolPlacement.h"
#include "WxTestHarness.h"

namespace {
class ToolLayer : public testing::Test {
  protected:
    void SetUp() override {
        frame = new ToolParentFrame(nullptr, wxID_ANY, "Layer", wxPoint(100, 100), wxSize(900, 700),
                                    wxDEFAULT_FRAME_STYLE, "frame");
        frame->Show();
        ASSERT_TRUE(PumpUntil([this] { return frame->GetClientWindow()->GetSize().x > 800; }));
    }
    void TearDown() override { DestroyTopLevelWindows(); }

    ToolChildFrame* NewTool(const wxRect& rect, wxMenuItem* item = nullptr) {
        auto* tool = new ToolChildFrame(frame, "Tool", rect.GetPosition(), rect.GetSize(), item, "ICON_LOG");
        WaitUntilPlaced(tool);
        return tool;
    }

    // Screen position of a point given in the tool window's outer coordinates.
    wxPoint OnScreen(ToolChildFrame* tool, const wxPoint& point) const {
        return frame->GetClientWindow()->GetScreenPosition() + tool->GetPosition() + point;
    }

    // Waits until the toolkit has put the window where the layer placed it,
    // so that a press at a point of it reaches it.
    void WaitUntilPlaced(ToolChildFrame* tool) {
        EXPECT_TRUE(PumpUntil([&] { return tool->GetScreenPosition() == OnScreen(tool, wxPoint(0, 0)); }))
            << "the window did not come to its place";
    }

    void Drag(const wxPoint& from, const wxPoint& to) { DragOnScreen(from, to); }

    void Click(const wxPoint& at) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        Pump(20);
        mouse.MouseClick();
        Pump(40);
    }

    // What the X server shows at a point of the screen (the toolkit's own
    // screen reading does not see our drawing).
    static wxColour ScreenPixel(const wxPoint& at) {
        const std::string command = "import -window root -crop 1x1+" + std::to_string(at.x) + "+" +
                                    std::to_string(at.y) + " -depth 8 rgb:- 2>/dev/null";
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
        unsigned char rgb[3] = {};
        if (!pipe || fread(rgb, 1, 3, pipe.get()) != 3) return wxColour();
        return wxColour(rgb[0], rgb[1], rgb[2]);
    }

    ToolParentFrame* frame = nullptr;
};
}  // namespace

TEST_F(ToolLayer, KeepsPlaceAndOuterSizeExactlyAsGiven) {
    const wxRect cases[] = {
        {10, 20, 300, 200},
        {-120, -15, 250, 180},  // partly left of and above the client area
        {850, 650, 400, 300},   // mostly outside it, a strip of the caption inside
        {0, 0, 60, 40},         // smaller than caption and border want
    };
    for (const wxRect& rect : cases) {
        ToolChildFrame* tool = NewTool(rect);
        EXPECT_EQ(tool->GetPosition(), rect.GetPosition()) << rect.x << "," << rect.y;
        EXPECT_EQ(tool->GetSize(), rect.GetSize()) << rect.width << "x" << rect.height;
        tool->SetSize(rect.x + 7, rect.y - 3, rect.width + 11, rect.height + 5);
        WaitUntilPlaced(tool);
        EXPECT_EQ(tool->GetRect(), wxRect(rect.x + 7, rect.y - 3, rect.width + 11, rect.height + 5));
    }
}

TEST_F(ToolLayer, APlaceOutOfReachIsPulledBackAndASizeLimited) {
    const wxSize area = frame->GetToolAreaSize();
    const struct {
        const char* what;
        wxRect given, expected;
    } cases[] = {
        {"caption under the menu bar", {100, -36, 300, 200}, {100, -15, 300, 200}},
        {"right of the client area", {1500, 100, 300, 200}, {area.x - 44, 100, 300, 200}},
        {"below it", {100, 5000, 300, 200}, {100, area.y - 15, 300, 200}},
        {"too large to draw", {10, 10, 33000, 33000}, {10, 10, 5000, 4000}},
        {"too small for a caption", {10, 10, 3, 2}, {10, 10, 50, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ToolChildFrame* tool = NewTool(c.given);
        EXPECT_EQ(tool->GetRect(), c.expected);
        delete tool;
    }

    // Any size given later is limited too; the place a program gives is kept.
    ToolChildFrame* tool = NewTool(wxRect(10, 10, 300, 200));
    tool->SetSize(2000, -900, 40000, 9000);
    EXPECT_EQ(tool->GetRect(), wxRect(2000, -900, 5000, 4000));
    // A window shown again comes back within reach.
    tool->Hide();
    tool->SetSize(2000, -900, 300, 200);
    tool->Show();
    EXPECT_EQ(tool->GetRect(), wxRect(area.x - 44, -15, 300, 200));
}

TEST_F(ToolLayer, MinusOneLeavesTheChoiceToTheLayer) {
    ToolChildFrame* first = NewTool(wxRect(-1, -1, -1, -1));
    EXPECT_EQ(first->GetPosition(), wxPoint(4, 4));
    EXPECT_EQ(first->GetSize(), ToolChildFrame::kDefaultSize);

    ToolChildFrame* second = NewTool(wxRect(-1, 50, 200, -1));
    EXPECT_EQ(second->GetPosition(), wxPoint(28, 50));  // the next cascade step
    EXPECT_EQ(second->GetSize(), wxSize(200, ToolChildFrame::kDefaultSize.y));

    // A size below zero (a hand-edited file) has no area to show: the layer chooses it too.
    ToolChildFrame* third = NewTool(wxRect(10, 10, -5, -300));
    EXPECT_EQ(third->GetRect(), wxRect(wxPoint(10, 10), ToolChildFrame::kDefaultSize));
}

TEST_F(ToolLayer, ContentFillsTheClientAreaBelowTheCaption) {
    ToolChildFrame* tool = NewTool(wxRect(30, 30, 300, 200));
    auto* content = new wxPanel(tool, wxID_ANY, wxPoint(0, 0), wxSize(10, 10));
    const int border = ToolChildFrame::kBorder, caption = ToolChildFrame::kCaptionHeight;
    ASSERT_TRUE(PumpUntil(
        [&] { return content->GetSize() == wxSize(300 - 2 * border, 200 - 2 * border - caption); }));
    EXPECT_EQ(content->GetPosition(), wxPoint(border, border + caption));
    EXPECT_EQ(tool->GetClientSize(), content->GetSize());

    tool->SetSize(400, 260);
    const wxRect larger(border, border + caption, 400 - 2 * border, 260 - 2 * border - caption);
    PumpUntil([&] { return content->GetRect() == larger; });
    EXPECT_EQ(content->GetRect(), larger);
    tool->SetClientSize(200, 100);
    EXPECT_EQ(tool->GetSize(), wxSize(200 + 2 * border, 100 + 2 * border + caption));
}

TEST_F(ToolLayer, CloseBoxHidesAndUnchecksWithoutDestroying) {
    wxMenu menu;
    wxMenuItem* item = menu.AppendCheckItem(19, "&Log");
    item->Check(true);
    ToolChildFrame* tool = NewTool(wxRect(40, 40, 300, 200), item);
    const wxRect closeBox = tool->GetCloseBoxRect();
    EXPECT_EQ(tool->HitTestArea(closeBox.GetPosition() + wxPoint(8, 8)), ToolChildFrame::AREA_CLOSE_BOX);

    Click(OnScreen(tool, closeBox.GetPosition() + wxPoint(8, 8)));
    EXPECT_FALSE(tool->IsShown());
    EXPECT_FALSE(item->IsChecked());
    EXPECT_EQ(frame->GetToolWindows().size(), 1u);

    // A close that cannot be vetoed is handled the same way.
    tool->Show();
    item->Check(true);
    tool->Close(true);
    EXPECT_FALSE(tool->IsShown());
    EXPECT_FALSE(item->IsChecked());
    EXPECT_EQ(frame->GetToolWindows().size(), 1u);
}

TEST_F(ToolLayer, DraggingTheCaptionKeepsAStripOfItInside) {
    ToolChildFrame* tool = NewTool(wxRect(100, 100, 300, 200));
    const wxPoint grip = OnScreen(tool, wxPoint(60, 12));
    Drag(grip, grip + wxPoint(70, 45));
    EXPECT_EQ(tool->GetRect(), wxRect(170, 145, 300, 200));

    const wxPoint again = OnScreen(tool, wxPoint(60, 12));
    Drag(again, again + wxPoint(-220, -160));
    EXPECT_EQ(tool->GetRect(), wxRect(-50, -15, 300, 200)) << "half the caption still inside";

    // Up past the client area's top edge, as under the menu bar, and far to the left.
    const wxPoint third = OnScreen(tool, wxPoint(250, 16));
    Drag(third, third + wxPoint(-400, -300));
    EXPECT_EQ(tool->GetRect(), wxRect(-256, -15, 300, 200));
    const wxSize area = frame->GetToolAreaSize();
    const wxPoint fourth = OnScreen(tool, wxPoint(270, 16));
    Drag(fourth, fourth + wxPoint(area.x + 260, area.y + 100));
    EXPECT_EQ(tool->GetRect(), wxRect(area.x - 44, area.y - 15, 300, 200));
    EXPECT_TRUE(IsToolCaptionReachable(tool->GetRect(), area));
}

TEST_F(ToolLayer, DraggingTheBorderResizesButNotBelowTheMinimum) {
    ToolChildFrame* tool = NewTool(wxRect(100, 100, 300, 200));
    tool->SetMinSize(wxSize(200, 150));

    const wxPoint corner = OnScreen(tool, wxPoint(299, 199));
    EXPECT_EQ(tool->HitTestArea(wxPoint(299, 199)), ToolChildFrame::AREA_BOTTOM_RIGHT);
    Drag(corner, corner + wxPoint(50, 30));
    EXPECT_EQ(tool->GetRect(), wxRect(100, 100, 350, 230));

    const wxPoint corner2 = OnScreen(tool, wxPoint(349, 229));
    Drag(corner2, corner2 + wxPoint(-400, -400));
    EXPECT_EQ(tool->GetRect(), wxRect(100, 100, 200, 150));

    // The left edge moves; the right edge stays where it was.
    const wxPoint left = OnScreen(tool, wxPoint(1, 75));
    EXPECT_EQ(tool->HitTestArea(wxPoint(1, 75)), ToolChildFrame::AREA_LEFT);
    Drag(left, left + wxPoint(-40, 0));
    EXPECT_EQ(tool->GetRect(), wxRect(60, 100, 240, 150));
    const wxPoint left2 = OnScreen(tool, wxPoint(1, 75));
    Drag(left2, left2 + wxPoint(300, 0));
    EXPECT_EQ(tool->GetRect(), wxRect(100, 100, 200, 150));
}

// Every kind of tool window, also those whose control reaches into the
// border (the text of the Log and the Device Hint), resizes from all four
// edges and all four corners.
TEST_F(ToolLayer, EveryToolWindowResizesFromEveryEdgeAndCorner) {
    const wxRect start(200, 150, 300, 200);
    std::vector<ToolChildFrame*> windows = {
        new LogWindow(frame, "Log", start.GetPosition(), start.GetSize(), nullptr),
        new DeviceHelpWindow(frame, "Device Hint", start.GetPosition(), start.GetSize(), nullptr),
        new MemoryWindow(frame, "Data", start.GetPosition(), start.GetSize(), nullptr, 1, 256),
        new SettingsWindow(frame, "Settings", start.GetPosition(), start.GetSize(), nullptr),
        new ActionWindow(frame, "Action", start.GetPosition(), start.GetSize(), nullptr, 3),
    };
    static_cast<LogWindow*>(windows[0])->AddLine("a line of the log");
    static_cast<ActionWindow*>(windows[4])->AddButton(300, "Write");
    const struct {
        const char* where;
        wxPoint grip;  // in outer coordinates of the 300 x 200 window
        wxPoint delta;
        wxRect expected;
    } grips[] = {
        {"right", {298, 100}, {30, 0}, {200, 150, 330, 200}},
        {"bottom", {150, 198}, {0, 20}, {200, 150, 300, 220}},
        {"bottom right", {298, 198}, {30, 20}, {200, 150, 330, 220}},
        {"left", {1, 100}, {-30, 0}, {170, 150, 330, 200}},
        {"top", {150, 1}, {0, -20}, {200, 130, 300, 220}},
        {"top left", {1, 1}, {-30, -20}, {170, 130, 330, 220}},
        {"top right", {298, 1}, {30, -20}, {200, 130, 330, 220}},
        {"bottom left", {1, 198}, {-30, 20}, {170, 150, 330, 220}},
    };
    for (ToolChildFrame* window : windows) {
        SCOPED_TRACE(window->GetTitle().ToStdString());
        // Alone on the layer, so nothing else lies over its border.
        for (ToolChildFrame* other : windows) other->Show(other == window);
        for (const auto& g : grips) {
            SCOPED_TRACE(g.where);
            window->SetSize(start);
            WaitUntilPlaced(window);
            const wxPoint at = OnScreen(window, g.grip);
            Drag(at, at + g.delta);
            EXPECT_EQ(window->GetRect(), g.expected);
        }
    }
}

TEST_F(ToolLayer, ADraggedTopEdgeStopsWhereTheCaptionWouldGoOutOfReach) {
    ToolChildFrame* tool = NewTool(wxRect(100, 60, 300, 200));
    const wxPoint top = OnScreen(tool, wxPoint(150, 1));
    Drag(top, top + wxPoint(0, -200));
    EXPECT_EQ(tool->GetRect(), wxRect(100, -15, 300, 275));
    // A dragged right edge leaves a strip of the caption right of the client area's left edge.
    tool->SetSize(-200, 60, 300, 200);
    WaitUntilPlaced(tool);
    const wxPoint right = OnScreen(tool, wxPoint(298, 100));
    Drag(right, right + wxPoint(-250, 0));
    EXPECT_EQ(tool->GetRect(), wxRect(-200, 60, 244, 200));
}

TEST_F(ToolLayer, ClickActivatesAndRaisesAnOverlappedWindow) {
    ToolChildFrame* lower = NewTool(wxRect(100, 60, 300, 200));
    new wxPanel(lower);
    ToolChildFrame* upper = NewTool(wxRect(10, 10, 200, 150));
    new wxPanel(upper);
    // A point of the lower window's caption that the upper one covers: once
    // both are drawn it shows the upper window's face, as a point of the upper
    // window beside the lower one does, and not the bare client area.
    const wxPoint lowerCaption = OnScreen(lower, wxPoint(60, ToolChildFrame::kBorder + 10));
    const wxPoint upperContent = OnScreen(upper, wxPoint(40, 100));
    const wxPoint bare = OnScreen(lower, wxPoint(100, 260));
    ASSERT_TRUE(PumpUntil([&] {
        const wxColour covering = ScreenPixel(lowerCaption);
        return covering == ScreenPixel(upperContent) && covering != ScreenPixel(bare);
    })) << "the windows were not drawn";
    const wxColour covered = ScreenPixel(lowerCaption);

    // Dragging the lower window by the visible part of its caption raises it at once.
    const wxPoint grip = OnScreen(lower, wxPoint(250, ToolChildFrame::kBorder + 10));
    Drag(grip, grip + wxPoint(10, 0));
    EXPECT_EQ(lower->GetPosition(), wxPoint(110, 60));
    EXPECT_TRUE(lower->IsActive());
    EXPECT_FALSE(upper->IsActive());
    const wxPoint lowerCaptionMoved = lowerCaption + wxPoint(10, 0);
    ASSERT_TRUE(PumpUntil([&] { return ScreenPixel(lowerCaptionMoved) != covered; }, 2000))
        << "the lower window did not come to the top";
    const wxColour caption = ScreenPixel(lowerCaptionMoved);
    EXPECT_GT(caption.Blue(), caption.Red()) << "the active caption is drawn over the other window";

    // A click into the content of the window now below brings it back up.
    Click(OnScreen(upper, wxPoint(40, 100)));
    EXPECT_TRUE(upper->IsActive());
    EXPECT_FALSE(lower->IsActive());
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(lowerCaptionMoved) == covered; }, 2000))
        << "the upper window did not come back to the top";
}
