// The voltage settings in the Settings window: typed with real keys into the
// grid, and read back from the configuration.
#include <gtest/gtest.h>

#include <tuple>

#include <wx/textctrl.h>

#include <wx/propgrid/propgrid.h>
#include <wx/uiaction.h>

#include "Device24LC02.h"
#include "DeviceOnBench.h"
#include "SettingsWindow.h"
#include "WxTestHarness.h"

namespace {
using Lines = std::vector<std::string>;

// The grid's message box for a refused value, with exactly this message.
class ExpectRefusal : public wxExpectModalBase<wxMessageDialog, ExpectRefusal> {
  public:
    explicit ExpectRefusal(const wxString& expectedMessage) : message(expectedMessage) {}

  protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), message);
        return wxID_OK;
    }

  private:
    wxString message;
};

// Clicks the setting's value, selects the text there and types the new text
// and Enter, as a user would.
void TypeSetting(wxPropertyGrid* grid, wxPGProperty* setting, const wxString& text) {
    const wxRect row = grid->GetPropertyRect(setting, setting);
    const wxPoint value =
        grid->CalcScrolledPosition(wxPoint(grid->GetSplitterPosition() + 20, row.y + row.height / 2));
    wxUIActionSimulator input;
    input.MouseMove(grid->ClientToScreen(value));
    Pump(30);
    input.MouseClick();
    ASSERT_TRUE(PumpUntil([&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && focus == grid->GetEditorTextCtrl() && grid->GetSelection() == setting;
    })) << "the value's text field did not take the keys";
    input.Char('a', wxMOD_CONTROL);
    if (text.empty())
        input.Char(WXK_DELETE);
    else
        input.Text(text.utf8_str());
    input.Char(WXK_RETURN);
}
}  // namespace

// The value the user types reaches the chip: a decimal comma is a decimal
// point, and a value the 24LC02 cannot take is refused with a message while
// the previous value stays. The box's supply reaches 3.3 V, no more.
TEST(DeviceSettings, TypedSupplyVoltageIsReadWithACommaAndKeptInTheChipsRange) {
    DeviceOnBench box("[box 00A1B2]\nchip = 24LC02\nvdd_max_mv = 3300\n");
    auto& device = box.Attach<Device24LC02>();
    wxPropertyGrid* grid = device.settingsWindow->grid;
    wxPGProperty* setting = device.supplyVoltage;
    const wxString range = "(the 24LC02 works from 2.5 V to 5.5 V)";

    TypeSetting(grid, setting, "5");
    ASSERT_TRUE(PumpUntil([&] { return setting->GetValue().GetDouble() == 5.0; }));
    TypeSetting(grid, setting, "3,3");
    ASSERT_TRUE(PumpUntil([&] { return setting->GetValue().GetDouble() == 3.3; }));
    box.Run("Read");
    const Lines log = box.TakeLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1], "PoweronVdd: POWERON_OK");
    EXPECT_EQ(log.back(), "Read done.");

    const std::vector<std::pair<const char*, wxString>> refused = {
        {"33", "Supply Voltage: 33 V is out of range " + range + ". The setting keeps 3.3 V."},
        {"2,49", "Supply Voltage: 2.49 V is out of range " + range + ". The setting keeps 3.3 V."},
        {"3.3 volts",
         "Supply Voltage: enter a number of volts, for example 3.3 " + range + ". The setting keeps 3.3 V."},
        {"",
         "Supply Voltage: enter a number of volts, for example 3.3 " + range + ". The setting keeps 3.3 V."},
    };
    for (const auto& [text, message] : refused) {
        SCOPED_TRACE(text);
        wxTEST_DIALOG(
            {
                TypeSetting(grid, setting, text);
                EXPECT_TRUE(PumpUntil([&] { return setting->HasFlag(wxPG_PROP_INVALID_VALUE); }));
            },
            ExpectRefusal(message));
        EXPECT_EQ(setting->GetValue().GetDouble(), 3.3);
        // The refused text is not kept either: the next value is typed afresh.
        TypeSetting(grid, setting, "3,3");
        ASSERT_TRUE(PumpUntil([&] { return !setting->HasFlag(wxPG_PROP_INVALID_VALUE); }));
    }
    EXPECT_EQ(setting->GetValueAsString(wxPG_FULL_VALUE), "3.3");
}

// The cell shows the value the action will use, also right after a refused
// one: millivolts, as the box is given them.
TEST(DeviceSettings, TheCellShowsTheVoltageTheActionUses) {
    DeviceOnBench box("[box 00A1B2]\nchip = 24LC02\n");
    auto& device = box.Attach<Device24LC02>();
    wxPropertyGrid* grid = device.settingsWindow->grid;
    wxPGProperty* setting = device.supplyVoltage;
    wxTEST_DIALOG(
        {
            TypeSetting(grid, setting, "9");
            EXPECT_TRUE(PumpUntil([&] { return setting->HasFlag(wxPG_PROP_INVALID_VALUE); }));
        },
        wxExpectModal<wxMessageDialog>(wxID_OK).Describe("the refusal"));
    TypeSetting(grid, setting, "4.9999");
    ASSERT_TRUE(PumpUntil([&] { return !setting->HasFlag(wxPG_PROP_INVALID_VALUE); }));
    const auto shown = [&] {
        wxTextCtrl* cell = grid->GetEditorTextCtrl();
        return cell ? cell->GetValue() : grid->GetPropertyValueAsString(setting);
    };
    EXPECT_TRUE(PumpUntil([&] { return shown() == "4.999"; })) << shown();
    EXPECT_EQ(grid->GetPropertyValueAsString(setting), "4.999");
    box.Run("Read");
    EXPECT_EQ(device.Model().settingValues.Millivolts("SupplyVoltage"), 4999);
}

// From the keyboard: a row selected with a click on its name, F2 or Enter
// opens its cell with the text selected for typing over.
TEST(DeviceSettings, F2AndEnterOpenTheSelectedCell) {
    DeviceOnBench box("[box 00A1B2]\nchip = 24LC02\n");
    auto& device = box.Attach<Device24LC02>();
    wxPropertyGrid* grid = device.settingsWindow->grid;
    wxPGProperty* setting = device.supplyVoltage;
    wxUIActionSimulator input;
    for (const auto& [key, typed, volts] :
         {std::make_tuple(int(WXK_F2), "5", 5.0), std::make_tuple(int(WXK_RETURN), "4,5", 4.5)}) {
        SCOPED_TRACE(typed);
        const wxRect row = grid->GetPropertyRect(setting, setting);
        const wxPoint name =
            grid->CalcScrolledPosition(wxPoint(grid->GetSplitterPosition() / 2, row.y + row.height / 2));
        input.MouseMove(grid->ClientToScreen(name));
        ASSERT_TRUE(PumpUntil([&] { return wxGetMousePosition() == grid->ClientToScreen(name); }));
        input.MouseClick();
        ASSERT_TRUE(PumpUntil([&] {
            return wxWindow::FindFocus() == grid && grid->GetSelection() == setting;
        })) << "the click on the name did not select the row: focus "
            << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : L"none")
            << " selected " << (grid->GetSelection() ? grid->GetSelection()->GetName() : wxString("none"));
        input.Char(key);
        ASSERT_TRUE(PumpUntil([&] {
            wxTextCtrl* cell = grid->GetEditorTextCtrl();
            long from = 0, to = 0;
            if (cell) cell->GetSelection(&from, &to);
            return cell && wxWindow::FindFocus() == cell && to - from == long(cell->GetValue().length());
        })) << "the cell did not open with its text selected";
        input.Text(typed);
        input.Char(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return setting->GetValue().GetDouble() == volts; }));
    }
}

// A stored value that is empty, unreadable or outside the chip's range (an
// older version stored "3,3" typed by a user as 33) leaves the default, which
// is what goes back into the configuration.
TEST(DeviceSettings, StoredVoltageThatIsNoUsableVoltageTakesTheDefault) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"4.5", "4.5"}, {"3,3", "3.3"}, {"2.5", "2.5"}, {"", "3.3"},
        {"33", "3.3"},  {"abc", "3.3"}, {"1.8", "3.3"},
    };
    const wxString voltageKey = "/24LC02/OptionSupplyVoltage";
    const wxString verifyKey = "/24LC02/OptionVerifyAfterWrite";
    DeviceInFrame place;
    auto& device = place.Attach<Device24LC02>();
    for (const auto& [stored, taken] : cases) {
        SCOPED_TRACE(stored);
        // Away from the device and back, as a device change does.
        device.Detach();
        device.config->Write(voltageKey, wxString(stored));
        device.config->Write(verifyKey, wxString());
        device.Attach(device.frame, device.config, device.actionMenu, device.windowMenu, device.library);
        EXPECT_EQ(device.supplyVoltage->GetValueAsString(wxPG_FULL_VALUE), taken);
        EXPECT_TRUE(device.verifyAfterWrite->GetValue().GetBool());
        device.Detach();
        EXPECT_EQ(device.config->Read(voltageKey), taken);
        EXPECT_EQ(device.config->Read(verifyKey), "true");
        device.Attach(device.frame, device.config, device.actionMenu, device.windowMenu, device.library);
    }
}
