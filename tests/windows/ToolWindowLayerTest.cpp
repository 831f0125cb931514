// The tool-window layer in a real frame: places and sizes kept exactly,
// content filling the client area, the close box, dragging and activation.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include "ToolChildFrame.h"
#include "ToolParentFrame.h"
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
        Pump(20);
        return tool;
    }

    // Screen position of a point given in the tool window's outer coordinates.
    wxPoint OnScreen(ToolChildFrame* tool, const wxPoint& point) const {
        return frame->GetClientWindow()->GetScreenPosition() + tool->GetPosition() + point;
    }

    void Drag(const wxPoint& from, const wxPoint& to) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(from);
        Pump(20);
        mouse.MouseDown();
        Pump(20);
        const int steps = 5;
        for (int i = 1; i <= steps; ++i) {
            mouse.MouseMove(from + wxPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps));
            Pump(20);
        }
        mouse.MouseUp();
        Pump(30);
    }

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
        {-120, -40, 250, 180},  // partly left of and above the client area
        {850, 650, 400, 300},   // mostly outside it
        {0, 0, 60, 40},         // smaller than caption and border want
    };
    for (const wxRect& rect : cases) {
        ToolChildFrame* tool = NewTool(rect);
        EXPECT_EQ(tool->GetPosition(), rect.GetPosition()) << rect.x << "," << rect.y;
        EXPECT_EQ(tool->GetSize(), rect.GetSize()) << rect.width << "x" << rect.height;
        tool->SetSize(rect.x + 7, rect.y - 3, rect.width + 11, rect.height + 5);
        Pump(20);
        EXPECT_EQ(tool->GetRect(), wxRect(rect.x + 7, rect.y - 3, rect.width + 11, rect.height + 5));
    }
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
    Pump(20);
    EXPECT_EQ(content->GetRect(),
              wxRect(border, border + caption, 400 - 2 * border, 260 - 2 * border - caption));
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

TEST_F(ToolLayer, DraggingTheCaptionMovesWithoutClamping) {
    ToolChildFrame* tool = NewTool(wxRect(100, 100, 300, 200));
    const wxPoint grip = OnScreen(tool, wxPoint(60, 12));
    Drag(grip, grip + wxPoint(70, 45));
    EXPECT_EQ(tool->GetRect(), wxRect(170, 145, 300, 200));

    const wxPoint again = OnScreen(tool, wxPoint(60, 12));
    Drag(again, again + wxPoint(-220, -160));
    EXPECT_EQ(tool->GetRect(), wxRect(-50, -15, 300, 200));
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

TEST_F(ToolLayer, ClickActivatesAndRaisesAnOverlappedWindow) {
    ToolChildFrame* lower = NewTool(wxRect(100, 60, 300, 200));
    new wxPanel(lower);
    ToolChildFrame* upper = NewTool(wxRect(10, 10, 200, 150));
    new wxPanel(upper);
    Pump(30);
    // A point of the lower window's caption that the upper one covers.
    const wxPoint lowerCaption = OnScreen(lower, wxPoint(60, ToolChildFrame::kBorder + 10));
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
