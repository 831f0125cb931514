// What accessibility tools (AT-SPI) learn of the programmer beyond the tool
// windows' titles: the Log and Device Hint texts and the Find and Go-to fields
// by name, the memory editor's cursor and value as it moves, and the status
// line's text.
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "AccessibleName.h"
#include "DeviceHelpWindow.h"
#include "FindDialog.h"
#include "GoToDialog.h"
#include "LogWindow.h"
#include "ShellInput.h"

TEST_F(ShellInput, AccessibilityToolsReadTheFieldsTheEditorsCursorAndTheStatusLine) {
    UseBench("[box 00A1B2]\nchip = 24LC02\nimage = eeprom.bin\n");
    Start();
    Device* eeprom = frame->currentDevice;
    EXPECT_EQ(GetAccessibleTextName(eeprom->logWindow->text), "Log");
    EXPECT_EQ(GetAccessibleTextName(eeprom->helpWindow->text), "Device Hint");
    EXPECT_EQ(GetAccessibleName(Editor()), "Data");

    ClickByteAndWaitForFocus(0x10);
    Type("AB");
    EXPECT_TRUE(PumpUntil([&] {
        return GetAccessibleDescription(Editor()) == "Address 0x11  Value 0x00 (0)";
    })) << GetAccessibleDescription(Editor());
    Press(WXK_LEFT);
    EXPECT_TRUE(PumpUntil([&] {
        return GetAccessibleDescription(Editor()) == "Address 0x10  Value 0xAB (171)";
    })) << GetAccessibleDescription(Editor());
    EXPECT_TRUE(PumpUntil([&] {
        const wxString line = GetAccessibleName(frame->GetStatusBar());
        return line.StartsWith("Address 0x10  Value 0xAB (171); ") && line.Contains("; 24LC02");
    })) << GetAccessibleName(frame->GetStatusBar());

    Press('F', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return Editor()->GetFindDialog() && Editor()->GetFindDialog()->IsShown(); }));
    EXPECT_EQ(GetAccessibleTextName(Editor()->GetFindDialog()->patternText), "Find what");
    Press(WXK_ESCAPE);
    GoToDialog goTo(Editor(), 256);
    EXPECT_EQ(GetAccessibleTextName(goTo.addressText), "Address");
    Editor()->MarkUnchanged();
}
