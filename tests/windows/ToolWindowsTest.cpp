// The six tool windows: their content, the button grid and the icons.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include "ActionWindow.h"
#include "BitAliasWindow.h"
#include "DeviceHelpWindow.h"
#include "HexEdit.h"
#include "LogWindow.h"
#include "MemoryWindow.h"
#include "SettingsWindow.h"
#include "ToolIcons.h"
#include "ToolParentFrame.h"
#include "WxTestHarness.h"

namespace {
// Gives each test an empty frame that is already shown and laid out; the tests create the tool
// windows they need in it.
class ToolWindows : public testing::Test {
  protected:
    void SetUp() override {
        frame = new ToolParentFrame(nullptr, wxID_ANY, "Tools", wxPoint(0, 0), wxSize(1000, 800),
                                    wxDEFAULT_FRAME_STYLE, "frame");
        frame->Show();
        // The client window gets its width only when the 1000 wide frame has been laid out, and
        // tool windows are placed inside it.
        ASSERT_TRUE(PumpUntil([this] { return frame->GetClientWindow()->GetSize().x > 900; }));
    }
    void TearDown() override { DestroyTopLevelWindows(); }

    // Outer size of a tool window whose client area is w x h.
    static wxSize Outer(int w, int h) {
        // The constructors take outer sizes while the button cases are written as client sizes.
        // The border counts on both sides, the caption once.
        return wxSize(w + 2 * ToolChildFrame::kBorder,
                      h + 2 * ToolChildFrame::kBorder + ToolChildFrame::kCaptionHeight);
    }

    // Owns the windows the tests create, so most of them are never deleted by hand.
    ToolParentFrame* frame = nullptr;
};

// The GTK widgets under a window that scroll their contents, and whether each
// shows GTK's overlay scroll bars (which fade in and out over the contents,
// repainting them at every frame). GTK is in the process with wx; its
// functions are looked up there, as the product does.
class ScrolledWidgets {
  public:
    // RTLD_DEFAULT searches the libraries already loaded, so the test needs neither GTK's headers
    // nor a link to it. The whole walk runs here, and both counts are final once the object is
    // built.
    explicit ScrolledWidgets(wxWindow* top) {
        getType = reinterpret_cast<GetType>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_type"));
        containerType = reinterpret_cast<GetType>(dlsym(RTLD_DEFAULT, "gtk_container_get_type"));
        isA = reinterpret_cast<IsA>(dlsym(RTLD_DEFAULT, "g_type_check_instance_is_a"));
        forAll = reinterpret_cast<ForAll>(dlsym(RTLD_DEFAULT, "gtk_container_forall"));
        overlay = reinterpret_cast<Overlay>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_overlay_scrolling"));
        // One missing function skips the walk and leaves both counts at 0.
        if (getType && containerType && isA && forAll && overlay) Visit(top->GetHandle(), this);
    }
    // Asks for the overlay function alone; if another one were missing, the count of 0 would fail
    // the test's lower limit instead.
    bool LookedUp() const { return overlay != nullptr; }
    int count = 0;
    int withOverlayBars = 0;

  private:
    using GetType = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using Callback = void (*)(void* widget, void* data);
    using ForAll = void (*)(void* container, Callback callback, void* data);
    using Overlay = int (*)(void* scrolledWindow);

    // Static because GTK takes a plain C callback; the object travels through the data pointer. It
    // calls itself through forAll, so the walk goes depth first through the whole widget tree.
    static void Visit(void* widget, void* data) {
        auto* self = static_cast<ScrolledWidgets*>(data);
        if (self->isA(widget, self->getType())) {
            ++self->count;
            if (self->overlay(widget)) ++self->withOverlayBars;
        }
        // Not an else branch: a scrolled window is a container too, and others may be nested
        // inside it. gtk_container_forall also visits internal children, which
        // gtk_container_foreach leaves out.
        if (self->isA(widget, self->containerType())) self->forAll(widget, &ScrolledWidgets::Visit, data);
    }

    // Each pointer stays null when the process has no function of that name.
    GetType getType = nullptr, containerType = nullptr;
    IsA isA = nullptr;
    ForAll forAll = nullptr;
    Overlay overlay = nullptr;
};

// One layout to check: the client size is without border and caption, and the rectangles are in
// the order the buttons are added, row by row.
struct ButtonGridCase {
    const char* what;
    int buttons, columns;
    wxSize client;
    std::vector<wxRect> expected;  // relative to the panel
};
}  // namespace

TEST_F(ToolWindows, ButtonsAreLaidOutInEqualCellsWithEqualGaps) {
    // A sixth of the width is shared among columns + 1 gaps, and the height likewise among rows +
    // 1. For one button in 200 x 80: gx = 33 / 2 = 16, gy = 13 / 2 = 6, width 200 - 16 - 16 = 168,
    // height 80 - 6 - 6 = 68. All divisions drop the remainder.
    const ButtonGridCase cases[] = {
        {"three in one row", 3, 3, {300, 100}, {{12, 8, 84, 84}, {108, 8, 84, 84}, {204, 8, 84, 84}}},
        {"one filling the window", 1, 1, {200, 80}, {{16, 6, 168, 68}}},
        {"five in three columns",
         5,
         3,
         {300, 120},
         // gx = 50/4 = 12, gy = 20/3 = 6, bw = 288/3 - 12 = 84, bh = 114/2 - 6 = 51
         {{12, 6, 84, 51}, {108, 6, 84, 51}, {204, 6, 84, 51}, {12, 63, 84, 51}, {108, 63, 84, 51}}},
        {"many rows in the smallest window",
         12,
         1,
         {50, 10},
         // gx = 8/2 = 4, gy = 1/13 = 0, bw = 46 - 4 = 42, bh = 10/12 = 0, so 1
         {{4, 0, 42, 1},
          {4, 1, 42, 1},
          {4, 2, 42, 1},
          {4, 3, 42, 1},
          {4, 4, 42, 1},
          {4, 5, 42, 1},
          {4, 6, 42, 1},
          {4, 7, 42, 1},
          {4, 8, 42, 1},
          {4, 9, 42, 1},
          {4, 10, 42, 1},
          {4, 11, 42, 1}}},
    };
    for (const ButtonGridCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto* window = new ActionWindow(frame, "Action", wxPoint(10, 10), Outer(c.client.x, c.client.y),
                                        nullptr, c.columns);
        for (int i = 0; i < c.buttons; ++i) window->AddButton(300 + i, wxString::Format("B%d", i));
        // The panel is fitted to the client area once the window is built.
        PumpUntil([&] { return window->panel->GetRect() == window->GetClientRect(); });
        // The expected rectangles hold for exactly this client size, so a mismatch ends the test
        // before they are compared.
        ASSERT_EQ(window->GetClientSize(), c.client);
        EXPECT_EQ(window->panel->GetRect(), window->GetClientRect());
        // Must stop on a difference, as the loop below indexes both vectors with the same i.
        ASSERT_EQ(window->buttons.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(window->buttons[i]->GetRect(), c.expected[i]) << "button " << i;
            EXPECT_EQ(window->buttons[i]->GetId(), 300 + static_cast<int>(i));
        }
        // Takes the window off the frame before the next case builds its own at the same place.
        delete window;
    }
}

TEST_F(ToolWindows, ActionWindowFollowsItsSizeAndKeepsAMinimum) {
    auto* window = new ActionWindow(frame, "Action", wxPoint(10, 10), Outer(300, 100), nullptr, 3);
    for (int i = 0; i < 3; ++i) window->AddButton(300 + i, "B");
    // The minimum is a client area of 50 x 10, the size of the smallest case above, given as an
    // outer size.
    EXPECT_EQ(window->GetMinSize(), Outer(50, 10));
    window->SetClientSize(600, 200);
    // For 600 x 200: gx = 100 / 4 = 25, width 575 / 3 - 25 = 166, gy = 33 / 2 = 16, height 184 -
    // 16 = 168. The third button lies two steps of 166 + 25 to the right.
    const wxRect third(2 * (166 + 25) + 25, 16, 166, 168);
    // The result is ignored on purpose: if the wait runs out, the comparison below prints the
    // rectangle really found.
    PumpUntil([&] { return window->buttons[2]->GetRect() == third; });
    EXPECT_EQ(window->buttons[2]->GetRect(), third);
    EXPECT_EQ(window->GetTitle(), "Action");
}

TEST_F(ToolWindows, LogAndHintAppendLinesToReadOnlyText) {
    auto* log = new LogWindow(frame, "Log", wxPoint(0, 0), wxSize(300, 200), nullptr);
    log->AddLine("first");
    log->AddLine("");
    log->AddLine("two\nlines");
    // Each call adds one line end, so an empty text gives a blank line and a line break inside a
    // text is kept.
    EXPECT_EQ(log->text->GetValue(), "first\n\ntwo\nlines\n");
    EXPECT_FALSE(log->text->IsEditable());
    EXPECT_EQ(log->text->GetName(), "text");

    auto* hint = new DeviceHelpWindow(frame, "Device Hint", wxPoint(0, 0), wxSize(300, 200), nullptr);
    hint->AddLine("pin 1: A0");
    EXPECT_EQ(hint->text->GetValue(), "pin 1: A0\n");
    EXPECT_FALSE(hint->text->IsEditable());
    PumpUntil([&] { return hint->text->GetRect() == hint->GetClientRect(); });
    EXPECT_EQ(hint->text->GetRect(), hint->GetClientRect());
}

TEST_F(ToolWindows, PropertyGridsFillTheirWindows) {
    auto* settings = new SettingsWindow(frame, "Settings", wxPoint(0, 0), wxSize(300, 200), nullptr);
    auto* aliases = new BitAliasWindow(frame, "Bit Alias", wxPoint(0, 0), wxSize(300, 200), nullptr);
    // The Bit Alias grid has the fixed id 21; the Settings grid must differ so that the events of
    // the two can be told apart.
    EXPECT_EQ(aliases->grid->GetId(), 21);
    EXPECT_NE(settings->grid->GetId(), 21);
    EXPECT_EQ(settings->grid->GetName(), "wxPropertyGrid");
    EXPECT_TRUE(settings->grid->HasFlag(wxPG_SPLITTER_AUTO_CENTER));
    // Waits for both grids together, since each is fitted to its window only while events are
    // processed.
    PumpUntil([&] {
        return settings->grid->GetRect() == settings->GetClientRect() &&
               aliases->grid->GetRect() == aliases->GetClientRect();
    });
    EXPECT_EQ(settings->grid->GetRect(), settings->GetClientRect());
    EXPECT_EQ(aliases->grid->GetRect(), aliases->GetClientRect());
}

TEST_F(ToolWindows, MemoryWindowHoldsAZeroFilledEditor) {
    auto* memory = new MemoryWindow(frame, "Data", wxPoint(0, 0), wxSize(500, 300), nullptr, 2, 64);
    EXPECT_EQ(memory->wordWidth, 2);
    EXPECT_EQ(memory->wordCount, 64);
    // 64 words of 2 bytes make 128 bytes.
    EXPECT_EQ(memory->hexEdit->buffer, std::vector<unsigned char>(128, 0));
    EXPECT_FALSE(memory->hexEdit->notifyChange);
    PumpUntil([&] { return memory->hexEdit->GetRect() == memory->GetClientRect(); });
    EXPECT_EQ(memory->hexEdit->GetRect(), memory->GetClientRect());

    // The buffer is written directly, so the editor has to be told to redraw.
    memory->hexEdit->buffer[0] = 0x12;
    memory->hexEdit->buffer[1] = 0x41;
    memory->hexEdit->Redraw();
    // Two words to a line, bytes in buffer order. In the text part 0x41 shows as A, while 0x12 and
    // the zeros, which cannot be printed, show as dots.
    EXPECT_EQ(memory->hexEdit->FormatLine(0, 2), "00: 1241 0000 | .A..");
    // Column numbers are right-aligned over their words: 00 stands above the 41 of 1241, and the 0
    // in the text part above the A.
    EXPECT_EQ(memory->hexEdit->FormatHeader(2), "      00   01 |  0 1");
}

// A scroll bar that fades keeps the program busy for about a second after
// every scroll, start and read: every tool window's scrolling content keeps
// its bars beside it.
TEST_F(ToolWindows, NoContentScrollsWithFadingBars) {
    new LogWindow(frame, "Log", wxPoint(0, 0), wxSize(300, 200), nullptr);
    new DeviceHelpWindow(frame, "Device Hint", wxPoint(0, 0), wxSize(300, 200), nullptr);
    new SettingsWindow(frame, "Settings", wxPoint(0, 0), wxSize(300, 200), nullptr);
    new BitAliasWindow(frame, "Bit Alias", wxPoint(0, 0), wxSize(300, 200), nullptr);
    // 4096 bytes do not fit into a window this small, so the editor has something to scroll.
    new MemoryWindow(frame, "Data", wxPoint(0, 0), wxSize(300, 200), nullptr, 1, 4096);
    new ActionWindow(frame, "Action", wxPoint(0, 0), wxSize(300, 200), nullptr, 2);
    Pump();
    const ScrolledWidgets scrolled(frame);
    ASSERT_TRUE(scrolled.LookedUp());
    // Log, hint, two grids and the memory editor at least.
    EXPECT_GE(scrolled.count, 5);
    EXPECT_EQ(scrolled.withOverlayBars, 0);
}

TEST(ToolIcons, EveryIconIsA32By32PictureOfItsOwn) {
    const char* names[] = {"ICON_APP", "ICON_ACT", "ICON_ALI", "ICON_HLP",
                           "ICON_LOG", "ICON_SET", "ICON_MEM"};
    std::vector<wxImage> images;
    for (const char* name : names) {
        const wxImage image = ToolIconImage(name);
        ASSERT_TRUE(image.IsOk()) << name;
        EXPECT_EQ(image.GetSize(), wxSize(32, 32)) << name;
        // Must stop here if there is no alpha channel, because GetAlpha would return null and the
        // loop below reads through it.
        ASSERT_TRUE(image.HasAlpha()) << name;
        int opaque = 0;
        // Counts the pixels that are more than half opaque; over 150 of the 1024 are required,
        // about 15 percent.
        for (int i = 0; i < 32 * 32; ++i) opaque += image.GetAlpha()[i] > 128;
        EXPECT_GT(opaque, 150) << name << " is nearly empty";
        EXPECT_TRUE(ToolIcon(name).IsOk()) << name;
        // Each picture is compared with all those before it, which covers every pair. Only the
        // colour bytes count, so pictures that differ in alpha alone are reported as repeats.
        for (const wxImage& other : images)
            EXPECT_NE(0, memcmp(other.GetData(), image.GetData(), 32 * 32 * 3))
                << name << " repeats a picture";
        images.push_back(image);
    }
    // An unknown name gives an invalid image, not a substitute picture.
    EXPECT_FALSE(ToolIconImage("ICON_NONE").IsOk());
}
