// How an action ended, where the user looks: the status line's action field
// says it until the next action starts, with the Log shown or not; while an
// action runs its gauge covers that field and no other. An erase is asked
// about first.
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/statusbr.h>

#include "ActionProgress.h"
#include "ActionShell.h"
#include "Device.h"
#include "ExpectQuestion.h"
#include "HexEdit.h"
#include "LogWindow.h"
#include "RealInput.h"

namespace {
constexpr int kActionField = 3;
constexpr int kLogWindowItem = 19;  // Window > Log

class ShellOutcome : public ActionShell {
  protected:
    // Waits for the end of the action that began with the log's `opens`-th
    // OPEN_OK; the field shows its last log line and nothing covers it.
    void ExpectOutcome(const wxString& ending, int opens) {
        ASSERT_TRUE(PumpUntil(
            [&] { return !Progress()->IsRunning() && Count(LogText(), "OPEN_OK") == opens; }, 60000))
            << LogText();
        EXPECT_EQ(StatusText(kActionField), ending);
        EXPECT_EQ(LogLines(LogText()).back(), ending);
        EXPECT_FALSE(Progress()->IsShown());
    }
};
}  // namespace

TEST_F(ShellOutcome, TheLastOutcomeStaysInTheStatusLineWithTheLogHidden) {
    bench.WriteImage("eeprom.bin", Pattern(256, 1));
    UseBench("[box 00A1B2]\nchip = 24LC02\nimage = eeprom.bin\n");
    Start();
    ChooseWindowItem(kLogWindowItem);
    ASSERT_FALSE(frame->currentDevice->logWindow->IsShown());

    ClickInTheMiddle(Button("Read"));
    ExpectOutcome("Read done.", 1);
    // The cursor and an edit change the first field only.
    Edit(5, "00", 0x00);
    ASSERT_TRUE(PumpUntil([&] { return StatusText(0).StartsWith("Address 0x6 "); })) << StatusText(0);
    EXPECT_EQ(StatusText(kActionField), "Read done.");

    Press(WXK_F7);
    ExpectOutcome("Verification failed.", 2);
    Edit(9, "00", 0x00);
    ASSERT_TRUE(PumpUntil([&] { return StatusText(0).StartsWith("Address 0xa "); })) << StatusText(0);
    EXPECT_EQ(StatusText(kActionField), "Verification failed.");
    EXPECT_FALSE(frame->currentDevice->logWindow->IsShown());

    // Another chip: the outcome was the old one's.
    wxTEST_DIALOG(frame->ProcessCommand(102),
                  wxExpectModal<wxMessageDialog>(wxID_NO).Describe("the unsaved changes"));
    EXPECT_EQ(StatusText(2), "M25P80");
    EXPECT_EQ(StatusText(kActionField), "");
}

// The write holds while the field rectangles are compared, at two widths of
// the window; the cursor's text stays in the first field meanwhile.
TEST_F(ShellOutcome, TheGaugeCoversItsOwnFieldAndNoOtherText) {
    bench.WriteImage("eeprom.bin", Pattern(256, 1));
    UseBench("[bench]\nrealtime = true\n[box 00A1B2]\nchip = 24LC02\nimage = eeprom.bin\n");
    Start();
    Edit(0x10, "00", 0x00);
    ASSERT_TRUE(PumpUntil([&] { return StatusText(0).StartsWith("Address 0x11 "); })) << StatusText(0);
    const wxString cursor = StatusText(0);
    Press(WXK_F7);
    ExpectOutcome("Verification failed.", 1);

    wxStatusBar* line = frame->GetStatusBar();
    WhenRunning(
        "Writing",
        [&] {
            EXPECT_EQ(StatusText(kActionField), "") << "the last outcome stayed under the gauge";
            for (int width : {1024, 640}) {
                SCOPED_TRACE(width);
                frame->SetSize(width, 768);
                wxRect fields[4];
                const bool placed = PumpUntil([&] {
                    for (int i = 0; i < 4; ++i) line->GetFieldRect(i, fields[i]);
                    return frame->GetSize().x == width && line->GetSize().x == frame->GetClientSize().x &&
                           Progress()->GetRect() == fields[kActionField];
                });
                EXPECT_TRUE(placed) << "the gauge is not over its field";
                const wxRect gauge = Progress()->GetRect();
                for (int i = 0; i < kActionField; ++i) {
                    EXPECT_FALSE(gauge.Intersects(fields[i])) << "field " << i;
                }
                EXPECT_TRUE(Progress()->gauge->IsShownOnScreen());
                EXPECT_EQ(StatusText(0), cursor);
                EXPECT_EQ(StatusText(1), "Default");
                EXPECT_EQ(StatusText(2), "24LC02");
            }
        },
        false);
    Press(WXK_F5);
    ExpectOutcome("Verification OK.", 3);
    EXPECT_TRUE(heldAction) << "the write ran without a progress report";
}

TEST_F(ShellOutcome, EraseAsksFirstAndNoLeavesTheChipAlone) {
    const std::size_t size = 1048576;
    bench.WriteImage("flash.bin", Pattern(size, 5));
    UseBench("[box 00A1B2]\nchip = M25P80\nimage = flash.bin\n");
    WriteConfig("[Main]\nDevice=M25P80\n");
    Start();
    struct Case {
        int answer;
        Bytes chip;
        int opens;
        wxString outcome;
    };
    const std::vector<Case> cases = {
        {wxID_NO, Pattern(size, 5), 0, ""},
        {wxID_YES, Bytes(size, 0xFF), 1, "Erase done."},
    };
    int asked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == wxID_YES ? "Yes" : "No");
        const int before = asked;
        auto clickErase = [&] {
            ClickInTheMiddle(Button("Erase"));
            return PumpUntil([&] { return asked > before && !Progress()->IsRunning(); }, 60000);
        };
        bool answered = false;
        wxTEST_DIALOG(answered = clickErase(),
                      ExpectQuestion("Erase the whole M25P80?", "Erase", c.answer, &asked));
        ASSERT_TRUE(answered);
        EXPECT_EQ(Count(LogText(), "OPEN_OK"), c.opens) << LogText();
        EXPECT_EQ(StatusText(kActionField), c.outcome);
        EXPECT_TRUE(bench.ReadImage("flash.bin") == c.chip);
    }
}
