// The shell driven with real keys and clicks: the current device's editor and
// buttons, cells opened with a click, and waiting for the log.
#ifndef BEXIL_TEST_SHELL_INPUT_H
#define BEXIL_TEST_SHELL_INPUT_H

#include <wx/button.h>
#include <wx/propgrid/propgrid.h>

#include "ActionWindow.h"
#include "Device.h"
#include "HexEdit.h"
#include "MemoryWindow.h"
#include "RealInput.h"
#include "ShellFixture.h"
#include "WxTestHarness.h"

inline int Count(const wxString& text, const wxString& part) {
    int count = 0;
    for (size_t at = text.find(part); at != wxString::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class ShellInput : public Shell {
  protected:
    HexEdit* Editor() const { return frame->currentDevice->memoryWindows[0]->hexEdit; }
    wxButton* Button(const wxString& label) const {
        for (wxButton* button : frame->currentDevice->actionWindow->buttons)
            if (button->GetLabel() == label) return button;
        return nullptr;
    }
    // Opens a property of a grid for editing with a click on its value.
    void OpenCell(wxPropertyGrid* grid, const wxString& name) {
        wxPGProperty* property = grid->GetPropertyByName(name);
        ASSERT_NE(property, nullptr) << name;
        const wxRect row = grid->GetPropertyRect(property, property);
        ClickOn(grid, wxPoint(grid->GetClientSize().x * 3 / 4, row.y + row.height / 2));
        ASSERT_TRUE(PumpUntil([&] {
            return grid->GetEditorControl() && HoldsFocus(grid->GetEditorControl());
        })) << "the cell did not open";
    }
    void ClickByteAndWaitForFocus(int byte) {
        ClickByte(Editor(), byte);
        ASSERT_TRUE(PumpUntil([&] { return Editor()->Cursor() == 2 * byte; }));
        ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Editor()); }, 2000))
            << "the click left the keyboard elsewhere";
    }
    void WaitForLog(const wxString& line, int times) {
        ASSERT_TRUE(PumpUntil([&] { return Count(LogText(), line) >= times; }, 20000)) << LogText();
    }
};

#endif
