// A running action seen from the main window: its progress in the status line,
// Esc and the Cancel button stopping it at the next block, and nothing else
// starting meanwhile. The cancel is given when the action itself shows that
// it runs (its first progress report shown), and the action is held until the
// stop has arrived, so the test does not depend on the machine's speed.
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "ActionProgress.h"
#include "ActionShell.h"
#include "ActionWindow.h"
#include "Device.h"
#include "ExpectQuestion.h"
#include "ExpectedLogs.h"
#include "HexEdit.h"
#include "RealInput.h"

namespace {
const char* const kRealTime = "[bench]\nrealtime = true\n";

enum class Input { Escape, CancelClick };

class ShellCancel : public ActionShell {
  protected:
    void Cancel(Input input) {
        if (input == Input::Escape)
            Press(WXK_ESCAPE);
        else
            ClickInTheMiddle(Progress()->cancelButton);
    }
};
}  // namespace

TEST_F(ShellCancel, EscAndCancelStopTheFlashReadAndLeaveEditorAndImageAsTheyWere) {
    bench.WriteImage("flash.bin", Pattern(1048576, 3));
    UseBench(std::string(kRealTime) + "[box 00A1B2]\nchip = M25P80\nimage = flash.bin\n");
    WriteConfig("[Main]\nDevice=M25P80\n");
    Start();
    Device* device = frame->currentDevice;
    const Bytes editor = EditorBytes();
    const Bytes image = device->Model().data;
    int opens = 0;
    for (Input input : {Input::Escape, Input::CancelClick}) {
        SCOPED_TRACE(input == Input::Escape ? "Esc" : "Cancel button");
        WhenRunning("Reading", [&] {
            EXPECT_TRUE(Progress()->cancelButton->IsShownOnScreen());
            Cancel(input);
        });
        ClickInTheMiddle(Button("Read"));
        WaitForEnd(++opens);
        ExpectLogEnd(ClosingM25P80() + Lines{"Read cancelled."});
        EXPECT_TRUE(EditorBytes() == editor);
        EXPECT_TRUE(device->Model().data == image);
        ExpectUsableAgain(Button("Read"));
    }
    // The box was closed: the next read opens it and reads the whole chip.
    Press(WXK_F6);
    ASSERT_TRUE(PumpUntil([&] { return Count(LogText(), "Read done.") == 1; }, 60000)) << LogText();
    ExpectLogEnd(ReadM25P80());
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
        // The progress is shown by time, not per page: the write stops at
        // the page after the one the cancel came at.
        int pagesShown = 0;
        WhenRunning("Writing", [&] {
            pagesShown = (Progress()->gauge->GetValue() * 32 + 500) / 1000;
            Cancel(input);
        });
        ClickInTheMiddle(Button("Write"));
        WaitForEnd(++opens);
        ASSERT_GE(pagesShown, 1);
        ASSERT_LT(pagesShown, 32);
        ExpectLogEnd(
            WriteClosing24LC02() +
            Lines{wxString::Format("Write cancelled after %d of 32 pages: the chip is partly programmed.",
                                   pagesShown)
                      .ToStdString()});
        EXPECT_EQ(Count(LogText(), "OPEN_OK"), opens) << "the verification ran";
        EXPECT_TRUE(EditorBytes() == typed);
        EXPECT_TRUE(device->Model().FileImage() == typed);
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
    ExpectLogEnd({"CLOSE_OK", "Read cancelled."});
    EXPECT_TRUE(EditorBytes() == editor) << "the editor changed during the read";
    ExpectUsableAgain(Editor());
    // Input given during the action is not kept for later either: a key
    // pressed now comes after anything kept.
    Press(WXK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return Editor()->Cursor() != 0; }, 20000))
        << "the key after the read did not arrive";
    EXPECT_EQ(Editor()->Cursor(), 1) << "the click on byte 4 was kept for later";
    EXPECT_EQ(Count(LogText(), "OPEN_OK"), 1) << LogText();
    EXPECT_TRUE(EditorBytes() == editor);
}

// Closing the window while a write runs asks first. No: the write goes on to
// its verified end and the window stays. Yes: the write stops at its next
// page, the box closed, and then the window closes, asking about the edits
// that did not reach the chip as any close does.
TEST_F(ShellCancel, ClosingTheWindowDuringAWriteAsksWhetherToStopAndQuit) {
    bench.WriteImage("eeprom.bin", Pattern(256, 1));
    UseBench(std::string(kRealTime) + "[box 00A1B2]\nchip = 24LC02\nimage = eeprom.bin\n");
    Start();
    const wxString question = "Stop the running action and quit?";
    int asked = 0;
    auto closeDuringTheWrite = [&](bool holdUntilStop) {
        const int before = asked;
        WhenRunning(
            "Writing",
            [&, before] {
                ClickCloseBox(frame);
                EXPECT_TRUE(PumpUntil([&] { return asked > before; }, 10000)) << "not asked";
            },
            holdUntilStop);
    };
    Edit(0, "5A", 0x5A);
    const Bytes written = EditorBytes();
    closeDuringTheWrite(false);
    auto writeToTheEnd = [&] {
        Press(WXK_F5);
        return PumpUntil([&] { return !Progress()->IsRunning() && LogText().Contains("Verification OK."); },
                         60000);
    };
    bool ended = false;
    wxTEST_DIALOG(ended = writeToTheEnd(), ExpectQuestion(question, "Quit", wxID_NO, &asked));
    ASSERT_TRUE(ended) << LogText();
    EXPECT_TRUE(heldAction) << "the write ran without a progress report";
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Progress()->Stop().IsRequested());
    EXPECT_EQ(bench.ReadImage("eeprom.bin"), written);
    wxTheApp->ProcessPendingEvents();
    EXPECT_FALSE(frame->IsBeingDeleted()) << "the window closed after a No";

    // The last line is among the last pages written: with Yes it never reaches the chip.
    Press(WXK_END, wxMOD_CONTROL);
    Press(WXK_HOME);
    Type("A5");
    const std::size_t lastLine =
        static_cast<std::size_t>(255 / Editor()->WordsPerLine() * Editor()->WordsPerLine());
    ASSERT_TRUE(PumpUntil([&] { return Editor()->buffer[lastLine] == 0xA5; }));
    closeDuringTheWrite(true);
    auto writeUntilClosed = [&] {
        Press(WXK_F5);
        return PumpUntil([] { return wxTopLevelWindows.empty(); }, 60000);
    };
    bool closed = false;
    wxTEST_DIALOG(closed = writeUntilClosed(), ExpectQuestion(question, "Quit", wxID_YES, &asked),
                  wxExpectModal<wxMessageDialog>(wxID_NO).Describe("the unsaved changes"));
    ASSERT_TRUE(closed) << "the window stayed";
    FinishClose();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(stopArrived) << "the write was not asked to stop";
    EXPECT_EQ(bench.ReadImage("eeprom.bin"), written) << "the write went on to its last page";
    EXPECT_EQ(ConfigValue("/Main/Device"), "24LC02");
}
