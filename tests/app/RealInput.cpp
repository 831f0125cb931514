/*
 * Drives windows through the X server and reads back the pixels it shows. The click helpers turn
 * client coordinates into screen coordinates, wait until the window has stopped moving, and pump
 * events after the click so that the program can react. Keys go to whatever holds the X focus, so
 * a test has to settle the focus before it types. The helpers rely on the import and xdotool
 * commands, and on a display that the tests share with the window under test.
 */
#include "RealInput.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "HexEdit.h"
#include "WxTestHarness.h"

// Last: its macros (None, Status, ...) would clash with the headers above.
#include <X11/Xlib.h>

// Crops the root window with import and reads raw RGB, three bytes a pixel and no header: a 2 x 2
// area gives 12 bytes. What comes back is the visible screen, including anything that covers the
// window.
std::vector<unsigned char> ScreenPixels(const wxRect& area) {
    const std::string command = "import -window root -crop " + std::to_string(area.width) + "x" +
                                std::to_string(area.height) + "+" + std::to_string(area.x) + "+" +
                                std::to_string(area.y) + " -depth 8 rgb:- 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(area.width) * area.height * 3);
    // A failed or short capture gives an empty vector, never a partly filled one, so callers can
    // tell failure by the size alone.
    if (!pipe || fread(pixels.data(), 1, pixels.size(), pipe.get()) != pixels.size()) return {};
    return pixels;
}

void ClickAt(const wxPoint& screen) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(screen);
    // Lets the program handle the motion before the button goes down.
    Pump(30);
    mouse.MouseClick();
    Pump(40);
}

// A window just shown or laid out may still be moving into its place on a busy
// machine: click only once it is on screen and has kept its place a while.
void WaitUntilPlaced(wxWindow* window) {
    wxPoint last = window->ClientToScreen(wxPoint());
    auto since = std::chrono::steady_clock::now();
    // The result is dropped on purpose of the wait alone: when the limit runs out the click still
    // goes ahead, and the test fails on its effect.
    PumpUntil(
        [&] {
            const wxPoint now = window->ClientToScreen(wxPoint());
            // A move or a hidden window restarts the 100 ms, so the time counts only an unbroken
            // rest.
            if (now != last || !window->IsShownOnScreen()) {
                last = now;
                since = std::chrono::steady_clock::now();
                return false;
            }
            return std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(100);
        },
        3000);
}

void ClickOn(wxWindow* window, const wxPoint& point) {
    WaitUntilPlaced(window);
    ClickAt(window->ClientToScreen(point));
}

void DoubleClickOn(wxWindow* window, const wxPoint& point) {
    WaitUntilPlaced(window);
    wxUIActionSimulator mouse;
    mouse.MouseMove(window->ClientToScreen(point));
    Pump(30);
    mouse.MouseDblClick();
    Pump(40);
}

void ClickInTheMiddle(wxWindow* window) {
    ClickOn(window, wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
}

void ClickByte(HexEdit* editor, int byte) {
    const int width = editor->wordWidth;
    const int word = byte / width;
    const int line = word / editor->WordsPerLine() - editor->TopWord() / editor->WordsPerLine() + 1;
    const int column =
        (2 * width + 1) * (word % editor->WordsPerLine()) + 2 * (byte % width) + editor->AddressDigits() + 2;
    // Half a character is added both ways to hit the middle of the cell, away from its borders.
    ClickOn(editor, wxPoint(column * editor->CharWidth() + editor->CharWidth() / 2,
                            line * editor->CharHeight() + editor->CharHeight() / 2));
}

void WheelDown() {
    // The simulator has no wheel; button 5 is the X server's wheel towards the user.
    EXPECT_EQ(std::system("xdotool click 5"), 0);
    Pump(40);
}

void Press(int key, int modifiers) {
    wxUIActionSimulator keyboard;
    keyboard.Char(key, modifiers);
}

void Type(const wxString& text) {
    wxUIActionSimulator keyboard;
    keyboard.Text(text.utf8_str());
}

namespace {
// The window's X window, from the GTK that wx has loaded (the tests are built
// without GTK's headers); 0 when there is none.
unsigned long XWindowOf(wxTopLevelWindow* window) {
    using GetWindow = void* (*)(void* widget);
    using GetXid = unsigned long (*)(void* gdkWindow);
    const auto getWindow = reinterpret_cast<GetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    const auto getXid = reinterpret_cast<GetXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    // The symbols are looked up at run time, so a build of wx on another toolkit ends here with 0
    // and not with a link error.
    if (!getWindow || !getXid) return 0;
    void* gdkWindow = getWindow(window->GetHandle());
    return gdkWindow ? getXid(gdkWindow) : 0;
}
}  // namespace

void FocusAsAWindowManagerDoes(wxTopLevelWindow* window) {
    // The X server refuses the focus to a window that is not viewable, so the window must be
    // realized and on screen first.
    ASSERT_TRUE(PumpUntil([&] { return XWindowOf(window) != 0 && window->IsShownOnScreen(); }));
    const std::string command = "xdotool windowfocus --sync " + std::to_string(XWindowOf(window));
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(PumpUntil([&] { return window->IsActive(); })) << "the window did not take the focus";
}

void ClickCloseBox(wxTopLevelWindow* window) {
    const Window target = XWindowOf(window);
    ASSERT_NE(target, 0u) << "not GTK on X11";
    // From another client, as a window manager asks a window to close.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. The program handles it once it pumps its events, so the window is still open when
    // this function returns.
    XSendEvent(display, target, False, NoEventMask, &event);
    XCloseDisplay(display);  // sends it
}

bool HoldsFocus(wxWindow* window) {
    wxWindow* focus = wxWindow::FindFocus();
    return focus && (focus == window || window->IsDescendant(focus));
}

std::string ScreenColour(const wxPoint& at) {
    const std::vector<unsigned char> pixel = ScreenPixels(wxRect(at, wxSize(1, 1)));
    // ScreenPixels gives no bytes on failure, and indexing them would be out of bounds.
    if (pixel.size() != 3) return "unreadable";
    return std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]);
}

int ScreenColourCount(const wxRect& area) {
    const std::vector<unsigned char> pixels = ScreenPixels(area);
    std::set<long> colours;
    // Adding 2 to the index, not taking 2 from the unsigned size, keeps the loop from running on
    // an empty capture. The count is then 0, which no readable area can give.
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    return static_cast<int>(colours.size());
}
