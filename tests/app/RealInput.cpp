#include "RealInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include <wx/uiaction.h>
#include <wx/window.h>

#include "HexEdit.h"
#include "WxTestHarness.h"

std::vector<unsigned char> ScreenPixels(const wxRect& area) {
    const std::string command = "import -window root -crop " + std::to_string(area.width) + "x" +
                                std::to_string(area.height) + "+" + std::to_string(area.x) + "+" +
                                std::to_string(area.y) + " -depth 8 rgb:- 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(area.width) * area.height * 3);
    if (!pipe || fread(pixels.data(), 1, pixels.size(), pipe.get()) != pixels.size()) return {};
    return pixels;
}

void ClickAt(const wxPoint& screen) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(screen);
    Pump(30);
    mouse.MouseClick();
    Pump(40);
}

// A window just shown or laid out may still be moving into its place on a busy
// machine: click only once it is on screen and has kept its place a while.
void WaitUntilPlaced(wxWindow* window) {
    wxPoint last = window->ClientToScreen(wxPoint());
    auto since = std::chrono::steady_clock::now();
    PumpUntil(
        [&] {
            const wxPoint now = window->ClientToScreen(wxPoint());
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

void ClickInTheMiddle(wxWindow* window) {
    ClickOn(window, wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
}

void ClickByte(HexEdit* editor, int byte) {
    const int width = editor->wordWidth;
    const int word = byte / width;
    const int line = word / editor->WordsPerLine() - editor->TopWord() / editor->WordsPerLine() + 1;
    const int column =
        (2 * width + 1) * (word % editor->WordsPerLine()) + 2 * (byte % width) + editor->AddressDigits() + 2;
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

bool HoldsFocus(wxWindow* window) {
    wxWindow* focus = wxWindow::FindFocus();
    return focus && (focus == window || window->IsDescendant(focus));
}

std::string ScreenColour(const wxPoint& at) {
    const std::vector<unsigned char> pixel = ScreenPixels(wxRect(at, wxSize(1, 1)));
    if (pixel.size() != 3) return "unreadable";
    return std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]);
}

int ScreenColourCount(const wxRect& area) {
    const std::vector<unsigned char> pixels = ScreenPixels(area);
    std::set<long> colours;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
        colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
    return static_cast<int>(colours.size());
}
