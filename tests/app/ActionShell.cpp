/*
 * Holds an action midway so that a test can act on it: a timer armed by WhenRunning fires while
 * the action lets events through, and its handler does not return until the test's callback is
 * done and, if asked for, the stop has been requested. WhenRunning therefore comes before the
 * click or key that starts the action, and WaitForEnd after it, reading the two flags the handler
 * set. The editor and button lookups start from frame->currentDevice at each call, so they follow
 * a change of chip.
 */
#include "ActionShell.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "ActionProgress.h"
#include "ActionWindow.h"
#include "Device.h"
#include "HexEdit.h"
#include "MemoryWindow.h"
#include "RealInput.h"

int Count(const wxString& text, const wxString& part) {
    int count = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

std::vector<wxString> LogLines(const wxString& log) {
    std::vector<wxString> lines;
    // The first nine characters of a line are the stamp; shorter pieces, such as the empty one
    // after the last newline, are dropped.
    for (const wxString& line : wxSplit(log, '\n'))
        if (line.length() > 9) lines.push_back(line.Mid(9));
    return lines;
}

ActionShell::ActionShell() = default;
ActionShell::~ActionShell() = default;

ActionProgress* ActionShell::Progress() const {
    return frame->actionProgress;
}

HexEdit* ActionShell::Editor() const {
    return frame->currentDevice->memoryWindows[0]->hexEdit;
}

Bytes ActionShell::EditorBytes() const {
    return Bytes(Editor()->buffer.begin(), Editor()->buffer.end());
}

wxButton* ActionShell::Button(const wxString& label) const {
    for (wxButton* button : frame->currentDevice->actionWindow->buttons)
        if (button->GetLabel() == label) return button;
    return nullptr;
}

wxMenuItem* ActionShell::MenuItem(int id) const {
    return frame->GetMenuBar()->FindItem(id);
}

void ActionShell::Edit(int byte, const wxString& digits, unsigned char value) {
    ClickByte(Editor(), byte);
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Editor()); }, 3000));
    Type(digits);
    ASSERT_TRUE(PumpUntil([&] { return Editor()->buffer[static_cast<std::size_t>(byte)] == value; }));
}

void ActionShell::WhenRunning(const wxString& task, std::function<void()> during, bool holdUntilStop) {
    timer = std::make_unique<wxTimer>();
    timer->Bind(wxEVT_TIMER, [this, task, during, holdUntilStop](wxTimerEvent&) {
        ActionProgress* progress = Progress();
        if (heldAction || !progress->IsRunning() || !progress->IsShownOnScreen()) return;
        // A gauge still at 0 means that the task is named but has not moved yet, so the next tick
        // looks again.
        if (!progress->taskText->GetLabel().StartsWith(task) || progress->gauge->GetValue() == 0) return;
        // Set before during runs, because the callback pumps events itself and a further tick must
        // not enter it again.
        heldAction = true;
        timer->Stop();
        during();
        if (holdUntilStop) stopArrived = PumpUntil([&] { return progress->Stop().IsRequested(); }, 10000);
    });
    heldAction = false;
    stopArrived = false;
    timer->Start(2);
}

void ActionShell::WaitForEnd(int opens) {
    // The log keeps the lines of earlier actions, so opens is a running total: a test's second
    // action waits for 2.
    ASSERT_TRUE(
        PumpUntil([&] { return !Progress()->IsRunning() && Count(LogText(), "OPEN_OK") >= opens; }, 60000))
        << LogText();
    EXPECT_TRUE(heldAction) << "the action ran without a progress report";
    EXPECT_TRUE(stopArrived) << "the cancel did not arrive";
}

void ActionShell::ExpectLogEnd(const std::vector<std::string>& end) {
    const std::vector<wxString> lines = LogLines(LogText());
    // Ends the check on a short log, since stepping back end.size() lines would leave the vector.
    ASSERT_GE(lines.size(), end.size()) << LogText();
    std::vector<std::string> last;
    for (auto line = lines.end() - static_cast<std::ptrdiff_t>(end.size()); line != lines.end(); ++line)
        last.push_back(line->ToStdString());
    EXPECT_EQ(last, end) << LogText();
}

void ActionShell::ExpectUsableAgain(wxWindow* focused) {
    EXPECT_FALSE(Progress()->IsShown());
    const auto& buttons = frame->currentDevice->actionWindow->buttons;
    EXPECT_TRUE(PumpUntil([&] { return buttons.front()->IsEnabled(); }, 3000)) << "the buttons stay disabled";
    EXPECT_TRUE(PumpUntil([&] { return HoldsFocus(focused); }, 3000)) << "the focus was not given back";
    for (wxButton* button : buttons) EXPECT_TRUE(button->IsEnabled());
    for (int id : {1, 2, 3, 8, 9, 300}) {
        if (wxMenuItem* item = MenuItem(id)) {
            EXPECT_TRUE(item->IsEnabled()) << "menu item " << id;
        }
    }
}
