// A running action seen from the main window: its progress in the status line,
// Esc and the Cancel button stopping it at the next block, and nothing else
// starting meanwhile. The cancel is given when the action itself shows that
// it runs (its first progress report), and the action is held until the
// stop has arrived, so the test does not depend on the machine's speed.
#include <functional>
#include <memory>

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
#include "ShellFixture.h"

namespace {
using Bytes = std::vector<unsigned char>;

const char* const kRealTime = "[bench]\nrealtime = true\n";

int Count(const wxString& text, const wxString& part) {
    int count = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The log's lines without their time stamps.
std::vector<wxString> LogLines(const wxString& log) {
    std::vector<wxString> lines;
    for (const wxString& line : wxSplit(log, '\n'))
        if (line.length() > 9) lines.push_back(line.Mid(9));
    return lines;
}

Bytes Pattern(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + seed * 31 + (i >> 8));
    return bytes;
}

enum class Input { Escape, CancelClick };

class ShellCancel : public Shell {
  protected:
    ActionProgress* Progress() const { return frame->actionProgress; }
    HexEdit* Editor() const { return frame->currentDevice->memoryWindows[0]->hexEdit; }
    Bytes EditorBytes() const { return Bytes(Editor()->buffer.begin(), Editor()->buffer.end()); }
    wxButton* Button(const wxString& label) const {
        for (wxButton* button : frame->currentDevice->actionWindow->buttons)
            if (button->GetLabel() == label) return button;
        return nullptr;
    }
    wxMenuItem* MenuItem(int id) const { return frame->GetMenuBar()->FindItem(id); }

    // Once the running action has reported that a task of this name moved,
    // `during` runs while the action waits; the action goes on when its stop
    // was asked for.
    void WhenRunning(const wxString& task, std::function<void()> during) {
        timer = std::make_unique<wxTimer>();
        timer->Bind(wxEVT_TIMER, [this, task, during](wxTimerEvent&) {
            ActionProgress* progress = Progress();
            if (heldAction || !progress->IsRunning() || !progress->IsShownOnScreen()) return;
            if (!progress->taskText->GetLabel().StartsWith(task) || progress->gauge->GetValue() == 0) return;
            heldAction = true;
            timer->Stop();
            during();
            stopArrived = PumpUntil([&] { return progress->Stop().IsRequested(); }, 10000);
        });
        heldAction = false;
        stopArrived = false;
        timer->Start(2);
    }
    void Cancel(Input input) {
        if (input == Input::Escape)
            Press(WXK_ESCAPE);
        else
            ClickInTheMiddle(Progress()->cancelButton);
    }
    // Waits for the end of the action that began with the log's `opens`-th OPEN_OK.
    void WaitForEnd(int opens) {
        ASSERT_TRUE(PumpUntil(
            [&] { return !Progress()->IsRunning() && Count(LogText(), "OPEN_OK") >= opens; }, 60000))
            << LogText();
        EXPECT_TRUE(heldAction) << "the action ran without a progress report";
        EXPECT_TRUE(stopArrived) << "the cancel did not arrive";
    }
    void ExpectLogEnd(const std::vector<wxString>& end) {
        const std::vector<wxString> lines = LogLines(LogText());
        ASSERT_GE(lines.size(), end.size()) << LogText();
        EXPECT_EQ(std::vector<wxString>(lines.end() - static_cast<std::ptrdiff_t>(end.size()), lines.end()),
                  end)
            << LogText();
    }
    // Everything usable again, the focus back on the window that had it.
    void ExpectUsableAgain(wxWindow* focused) {
        EXPECT_FALSE(Progress()->IsShown());
        const auto& buttons = frame->currentDevice->actionWindow->buttons;
        EXPECT_TRUE(PumpUntil([&] { return buttons.front()->IsEnabled(); }, 3000))
            << "the buttons stay disabled";
        EXPECT_TRUE(PumpUntil([&] { return HoldsFocus(focused); }, 3000)) << "the focus was not given back";
        for (wxButton* button : buttons) EXPECT_TRUE(button->IsEnabled());
        for (int id : {1, 2, 3, 8, 9, 300}) {
            if (wxMenuItem* item = MenuItem(id)) {
                EXPECT_TRUE(item->IsEnabled()) << "menu item " << id;
            }
        }
    }

    std::unique_ptr<wxTimer> timer;
    bool heldAction = false;
    bool stopArrived = false;
};
}  // namespace

TEST_F(ShellCancel, EscAndCancelStopTheFlashReadAndLeaveEditorAndImageAsTheyWere) {
    bench.WriteImage("flash.bin", Pattern(1048576, 3));
    UseBench(std::string(kRealTime) + "[box 00A1B2]\nchip = M25P80\nimage = flash.bin\n");
    WriteConfig("[Main]\nDevice=M25P80\n");
    Start();
    Device* device = frame->currentDevice;
    const Bytes editor = EditorBytes();
    const Bytes image = device->data;
    int opens = 0;
    for (Input input : {Input::Escape, Input::CancelClick}) {
        SCOPED_TRACE(input == Input::Escape ? "Esc" : "Cancel button");
        WhenRunning("Reading", [&] {
            EXPECT_TRUE(Progress()->cancelButton->IsShownOnScreen());
            Cancel(input);
        });
        ClickInTheMiddle(Button("Read"));
        WaitForEnd(++opens);
        ExpectLogEnd({"SetActiveLED: OK", "SetGPIOAnswer: OK", "CLOSE_OK", "Cancelled.", "Read done."});
        EXPECT_TRUE(EditorBytes() == editor);
        EXPECT_TRUE(device->data == image);
        ExpectUsableAgain(Button("Read"));
    }
    // The box was closed: the next read opens it and reads the whole chip.
    Press(WXK_F6);
    ASSERT_TRUE(PumpUntil([&] { return Count(LogText(), "Read done.") == 3; }, 60000)) << LogText();
    ExpectLogEnd({"OPEN_OK", "SetGPIOAnswer: OK", "SetActiveLED: OK", "PoweronVdd: POWERON_OK",
                  "Reading 1048576 bytes ...", "SetActiveLED: OK", "SetGPIOAnswer: OK", "CLOSE_OK",
                  "Read done."});
    EXPECT_TRUE(EditorBytes() == Pattern(1048576, 3));
}

TEST_F(ShellCancel, EscAndCancelStopTheEepromWriteBeforeItsVerify) {
    const Bytes chip = Pattern(256, 1);
    bench.WriteImage("eeprom.bin", chip);
    UseBench(std::string(kRealTime) + "[box 00A1B2]\nchip = 24LC02\nimage = eeprom.bin\n");
    Start();
    Device* device = frame->currentDevice;
    const Bytes typed = Pattern(256, 2);
    Editor()->buffer.assign(typed.begin(), typed.end());
    int opens = 0;
    for (Input input : {Input::Escape, Input::CancelClick}) {
        SCOPED_TRACE(input == Input::Escape ? "Esc" : "Cancel button");
        WhenRunning("Writing", [&] { Cancel(input); });
        ClickInTheMiddle(Button("Write"));
        WaitForEnd(++opens);
        ExpectLogEnd({"SetGPIOAnswer: OK", "SetGPIOAnswer: OK", "CLOSE_OK", "Cancelled.", "Write done."});
        EXPECT_EQ(Count(LogText(), "OPEN_OK"), opens) << "the verification ran";
        EXPECT_TRUE(EditorBytes() == typed);
        EXPECT_TRUE(device->FileImage() == typed);
        ExpectUsableAgain(Button("Write"));
    }
    // The box was closed: the next write opens it, writes and verifies.
    ClickInTheMiddle(Button("Write"));
    ASSERT_TRUE(PumpUntil([&] { return Count(LogText(), "Verification OK.") == 1; }, 60000)) << LogText();
    EXPECT_EQ(bench.ReadImage("eeprom.bin"), typed);
}

TEST_F(ShellCancel, WhileAnActionRunsTheButtonsMenusKeysAndEditorStartOrChangeNothing) {
    bench.WriteImage("flash.bin", Pattern(1048576, 4));
    UseBench(std::string(kRealTime) + "[box 00A1B2]\nchip = M25P80\nimage = flash.bin\n");
    WriteConfig("[Main]\nDevice=M25P80\n");
    Start();
    const Bytes editor = EditorBytes();
    ClickByte(Editor(), 0);
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Editor()); }, 3000));
    WhenRunning("Reading", [&] {
        // Disabled where the user sees it: the action buttons and every item
        // that starts an action or changes the device, programmer or memory;
        // the Window menu stays.
        EXPECT_FALSE(Button("Read")->IsEnabled());
        for (int id : {300, 2, 3, 8, 9, 10, 100, 200}) {
            if (wxMenuItem* item = MenuItem(id)) {
                EXPECT_FALSE(item->IsEnabled()) << "menu item " << id;
            }
        }
        EXPECT_TRUE(MenuItem(13)->IsEnabled()) << "Window > Show All";
        // And nothing that arrives starts or changes anything.
        ClickInTheMiddle(Button("Read"));
        Press(WXK_F6);
        Press('N', wxMOD_CONTROL);
        ClickByte(Editor(), 4);
        Type("12");
        Press(WXK_ESCAPE);
    });
    Press(WXK_F6);
    WaitForEnd(1);
    ExpectLogEnd({"CLOSE_OK", "Cancelled.", "Read done."});
    EXPECT_TRUE(EditorBytes() == editor) << "the editor changed during the read";
    // Input given during the action is not kept for later either.
    Pump(300);
    EXPECT_EQ(Count(LogText(), "OPEN_OK"), 1) << LogText();
    EXPECT_TRUE(EditorBytes() == editor);
    ExpectUsableAgain(Editor());
}

TEST_F(ShellCancel, ClosingTheWindowDuringAnActionStopsItFirst) {
    UseBench(std::string(kRealTime) + "[box 00A1B2]\nchip = M25P80\nimage = flash.bin\n");
    WriteConfig("[Main]\nDevice=M25P80\n");
    Start();
    WhenRunning("Reading", [&] { frame->Close(); });
    ClickInTheMiddle(Button("Read"));
    WaitForEnd(1);
    ExpectLogEnd({"CLOSE_OK", "Cancelled.", "Read done."});
    ASSERT_FALSE(wxTopLevelWindows.empty()) << "the window closed under the running action";
    // With the action over the window closes at the next request.
    CloseFrame();
    FinishClose();
    EXPECT_EQ(ConfigValue("/Main/Device"), "M25P80");
}
