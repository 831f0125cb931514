// The Programmer submenu against the simulated library: the remembered
// serial number present or gone, no box at all, and a box that disappears.
#include <wx/menu.h>

#include "Device.h"
#include "ShellFixture.h"

namespace {
// The bench gives serial numbers in hexadecimal, the configuration file in decimal.
const char* const kTwoBoxes = "[box 00A1B2]\nchip = 24LC02\n[box 0C0FFE]\nchip = M25P80\n";
const char* const kWarning = R"(Warning: programmer S/N 00A1B2 not found, switching to "Default".)";
}  // namespace

// Item ids follow the place in the serial list: 200 is Default and 201 onwards are the boxes in
// order. The stored 41394 is 0xA1B2 (40960 + 256 + 176 + 2), the first box, so 201 must be
// checked.
TEST_F(Shell, TheRememberedProgrammerIsCheckedWhenConnected) {
    UseBench(kTwoBoxes);
    WriteConfig("[Main]\nProgrammerSN=41394\n");  // 0x00A1B2
    Start();
    EXPECT_EQ(frame->programmerSerials, (std::vector<int32_t>{0xA1B2, 0xC0FFE}));
    // Two boxes on top of the three entries that remain when no box is connected.
    ASSERT_EQ(frame->programmerMenu->GetMenuItemCount(), 5u);
    EXPECT_EQ(frame->programmerMenu->FindItem(201)->GetItemLabel(), "S/N 00A1B2");
    EXPECT_EQ(frame->programmerMenu->FindItem(202)->GetItemLabel(), "S/N 0C0FFE");
    EXPECT_EQ(frame->programmerMenu->FindItem(202)->GetKind(), wxITEM_RADIO);
    EXPECT_TRUE(frame->programmerMenu->IsChecked(201));
    EXPECT_FALSE(frame->programmerMenu->IsChecked(200));
    EXPECT_EQ(StatusText(1), "S/N 00A1B2");
    EXPECT_EQ(library.programmerSN, 0xA1B2);
    EXPECT_EQ(LogText(), "");

    // Choosing another box and Default.
    frame->ProcessCommand(202);
    EXPECT_EQ(library.programmerSN, 0xC0FFE);
    EXPECT_EQ(StatusText(1), "S/N 0C0FFE");
    frame->ProcessCommand(200);
    // Default is held as -1, the same value the configuration file uses for it.
    EXPECT_EQ(library.programmerSN, -1);
    EXPECT_EQ(StatusText(1), "Default");
    frame->ProcessCommand(202);
    Restart();
    // 0xC0FFE written in decimal. Restart waits until the file is written, so this reads what the
    // new frame started from.
    EXPECT_EQ(ConfigValue("/Main/ProgrammerSN"), "790526");
    EXPECT_TRUE(frame->programmerMenu->IsChecked(202));
}

TEST_F(Shell, AGoneProgrammerFallsBackToDefaultWithAWarning) {
    UseBench("[box 0C0FFE]\nchip = M25P80\n");
    WriteConfig("[Main]\nProgrammerSN=41394\n");
    Start();
    EXPECT_TRUE(frame->programmerMenu->IsChecked(200));
    EXPECT_FALSE(frame->programmerMenu->IsChecked(201));
    EXPECT_EQ(StatusText(1), "Default");
    EXPECT_EQ(library.programmerSN, -1);
    // The leading space shows that the warning follows other text on its line. The count of one
    // newline below then proves that nothing else was logged.
    EXPECT_TRUE(LogText().EndsWith(wxString(" ") + kWarning + "\n")) << LogText();
    EXPECT_EQ(LogText().Freq('\n'), 1u);
    CloseFrame();
    FinishClose();
    // The fallback is stored too: the serial number of the missing box is not kept for a later
    // start.
    EXPECT_EQ(ConfigValue("/Main/ProgrammerSN"), "-1");
}

TEST_F(Shell, WithoutAnyBoxOnlyDefaultIsListed) {
    UseBench("");
    WriteConfig("[Main]\nProgrammerSN=-1\n");
    Start();
    EXPECT_TRUE(frame->programmerSerials.empty());
    EXPECT_EQ(frame->programmerMenu->GetMenuItemCount(), 3u);
    EXPECT_TRUE(frame->programmerMenu->IsChecked(200));
    EXPECT_EQ(StatusText(1), "Default");
    EXPECT_EQ(LogText(), "") << "-1 asks for no warning";
}

TEST_F(Shell, ARefreshAfterTheBoxDisappearsWarnsInTheCurrentLog) {
    // The box vanishes after its first answer.
    UseBench(std::string("[box 00A1B2]\nchip = 24LC02\nunplug_after = 1\n[box 0C0FFE]\nchip = M25P80\n"));
    WriteConfig("[Main]\nProgrammerSN=41394\nDevice=93LC46B\n");
    Start();
    ASSERT_TRUE(frame->programmerMenu->IsChecked(201));
    // This exchange uses up the one answer that unplug_after = 1 allows. Without it the first box
    // would still be there at the refresh, and the list would not change.
    library.QOpenProg(0xA1B2);
    library.AGetBlocking();
    library.QCloseProg();

    // The refresh rebuilds the list, so the remaining box moves up from 202 to 201 while the check
    // mark falls back to 200.
    frame->ProcessCommand(10);
    EXPECT_EQ(frame->programmerSerials, (std::vector<int32_t>{0xC0FFE}));
    EXPECT_EQ(frame->programmerMenu->GetMenuItemCount(), 4u);
    EXPECT_EQ(frame->programmerMenu->FindItem(201)->GetItemLabel(), "S/N 0C0FFE");
    EXPECT_EQ(frame->programmerMenu->FindItem(202), nullptr);
    EXPECT_TRUE(frame->programmerMenu->IsChecked(200));
    EXPECT_EQ(StatusText(1), "Default");
    EXPECT_EQ(library.programmerSN, -1);
    EXPECT_TRUE(LogText().EndsWith(wxString(" ") + kWarning + "\n")) << LogText();

    // The renumbered item selects the box that is still there.
    frame->ProcessCommand(201);
    // An item id stands for a place in the current list and not for a fixed box: 201 meant 0xA1B2
    // before the refresh.
    EXPECT_EQ(library.programmerSN, 0xC0FFE);
}
