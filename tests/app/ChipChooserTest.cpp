// File > Device > Other Chip: the chooser of every catalogue row, driven with
// real keys and clicks, and the chip it gives becoming current like the four
// of the Device menu.
#include <wx/dataview.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdint>
#include <vector>

#include "AccessibleName.h"
#include "ChipCatalogue.h"
#include "ChipChooserDialog.h"
#include "ChipRowText.h"
#include "DeviceHelpWindow.h"
#include "LogWindow.h"
#include "RealModalDialog.h"
#include "SettingsWindow.h"
#include "ShellInput.h"

namespace {
// The radio item of a current chip that is not one of the four.
const int kChosenChipItem = 24;

// The i / 256 term makes the 256-byte pages differ; i * 7 alone repeats on each page, and a read
// from the wrong page would pass. Byte 0x7FFF, for example, is 249 + 127 = 376, stored as 120
// (0x78).
std::vector<uint8_t> Pattern(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 256);
    return bytes;
}

// Gives null for another kind of dialog, after recording the failure. The callbacks assert on the
// result themselves, because an assertion in here could not end the caller.
ChipChooserDialog* Chooser(wxDialog* dialog) {
    auto* chooser = dynamic_cast<ChipChooserDialog*>(dialog);
    EXPECT_NE(chooser, nullptr) << "another dialog came: " << dialog->GetTitle();
    return chooser;
}

// The names of the rows the chooser lists, read from the list itself.
std::vector<wxString> ListedNames(ChipChooserDialog* chooser) {
    std::vector<wxString> names;
    for (int row = 0; row < chooser->list->GetItemCount(); ++row)
        names.push_back(chooser->list->GetTextValue(static_cast<unsigned>(row), 0));
    return names;
}

wxPoint RowMiddle(ChipChooserDialog* chooser, int row) {
    const wxRect rect = chooser->list->GetItemRect(chooser->list->RowToItem(row));
    return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2);
}

// Without a selection the row is -1, which must not reach GetTextValue as an unsigned number. The
// placeholder equals no chip name, so a comparison fails with readable text.
wxString SelectedName(ChipChooserDialog* chooser) {
    const int row = chooser->list->GetSelectedRow();
    return row == wxNOT_FOUND ? wxString("<none>")
                              : chooser->list->GetTextValue(static_cast<unsigned>(row), 0);
}

// A new window gets the keyboard from the window manager; the chooser itself
// decides which of its controls has it.
void WaitForTheFilter(ChipChooserDialog* chooser) {
    FocusAsAWindowManagerDoes(chooser);
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(chooser->filter); }))
        << "the filter does not have the keyboard";
}

// The keys go to whichever control has the keyboard, so WaitForTheFilter comes first. The whole
// list is compared, order included, and polled because the keys arrive as events after Type.
void TypeFilter(ChipChooserDialog* chooser, const wxString& text, const std::vector<wxString>& listed) {
    Type(text);
    ASSERT_TRUE(PumpUntil([&] { return ListedNames(chooser) == listed; }))
        << "the list shows " << ListedNames(chooser).size() << " rows for " << chooser->filter->GetValue();
}
}  // namespace

class ChipChooser : public ShellInput {
  protected:
    // Ctrl+D from wherever the keyboard is, as a user opens the chooser.
    void OpenWithTheKeyAndWaitUntil(RealModalDialog& dialog, const std::function<bool()>& done) {
        // The RealModalDialog has to exist before this key is pressed, since it holds the callback
        // that works the chooser. The condition in done covers what follows the dialog's end, such
        // as the new chip becoming current.
        Press('D', wxMOD_CONTROL);
        ASSERT_TRUE(PumpUntil([&] { return dialog.Ran() && done(); }, 20000)) << "the chooser did not end";
    }
    // The Device menu's radio item of the current chip when it is not one of
    // the four: its label, "checked" or "unchecked"; empty without one.
    std::string ChosenItem() const {
        wxMenuItem* item = frame->deviceMenu->FindItem(kChosenChipItem);
        if (!item) return "";
        return item->GetItemLabel().ToStdString() + (item->IsChecked() ? " checked" : " unchecked");
    }
};

TEST_F(ChipChooser, TypedFilterAndEnterMakeA24LC256CurrentThatReadsItsChipAndComesBackAtTheNextStart) {
    bench.WriteImage("big.bin", Pattern(32768));
    UseBench("[box 00A1B2]\nchip = 24LC256\nimage = big.bin\n");
    Start();
    FocusAsAWindowManagerDoes(frame);
    // Ctrl+D is to start from the editor, so the editor must have the keyboard before the chooser
    // is opened.
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Editor()); }));

    RealModalDialog dialog([](wxDialog* shown) {
        ChipChooserDialog* chooser = Chooser(shown);
        ASSERT_NE(chooser, nullptr);
        WaitForTheFilter(chooser);
        EXPECT_EQ(SelectedName(chooser), "24LC02") << "the current chip is not preselected";
        // The catalogue's 24LC rows in its order, the 24LC02 second.
        std::vector<wxString> rows;
        for (const ChipDescription* chip : ChipCatalogue::All())
            if (wxString(chip->name).StartsWith("24LC")) rows.push_back(chip->name);
        // With four rows or more the Down keys below move at least twice, and the row above the
        // last is still past the 24LC02.
        ASSERT_GE(rows.size(), 4u);
        ASSERT_EQ(rows[1], "24LC02");
        // Typed in lower case against upper-case names, so this also shows that the filter ignores
        // case.
        TypeFilter(chooser, "24lc", rows);
        EXPECT_EQ(SelectedName(chooser), "24LC02") << "the current chip lost the selection";
        // From index 1 it takes size - 2 steps to the last row: with four rows, two presses lead
        // from 1 to 3.
        for (std::size_t i = 2; i < rows.size(); ++i) Press(WXK_DOWN);
        ASSERT_TRUE(PumpUntil([&] { return SelectedName(chooser) == rows.back(); })) << SelectedName(chooser);
        // One row back up, and this is the row Enter takes. The wait for the 24LC256 after the
        // dialog thus relies on that chip being the last but one of the 24LC rows in the
        // catalogue.
        Press(WXK_UP);
        ASSERT_TRUE(PumpUntil([&] { return SelectedName(chooser) == rows[rows.size() - 2]; }))
            << SelectedName(chooser);
        EXPECT_TRUE(HoldsFocus(chooser->filter)) << "Down took the keyboard out of the filter";
        Press(WXK_RETURN);
    });
    OpenWithTheKeyAndWaitUntil(dialog, [&] { return frame->currentDevice->Model().GetName() == "24LC256"; });

    Device* eeprom = frame->currentDevice;
    EXPECT_EQ(StatusText(2), "24LC256");
    EXPECT_EQ(ChosenItem(), "24LC256 checked");
    // Positions count from 0, so 4 is the place right after the four fixed chips.
    EXPECT_EQ(frame->deviceMenu->FindItemByPosition(4)->GetId(), kChosenChipItem) << "not after the four";
    EXPECT_EQ(frame->deviceMenu->GetHelpString(kChosenChipItem), "I2C serial EEPROM 262144 bits (x8)");
    ASSERT_EQ(eeprom->memoryWindows.size(), 1u);
    EXPECT_EQ(eeprom->memoryWindows[0]->GetTitle(), "Data");
    // 0x8000 words of 8 bits are 32768 bytes, the 262144 bits of the help string and the size of
    // the image written above.
    EXPECT_EQ(Editor()->wordCount, 0x8000);
    ASSERT_NE(eeprom->actionWindow, nullptr);
    EXPECT_NE(Button("Write"), nullptr);
    EXPECT_NE(Button("Verify"), nullptr);
    ASSERT_NE(eeprom->settingsWindow, nullptr);
    EXPECT_NE(eeprom->settingsWindow->grid->GetPropertyByName("SupplyVoltage"), nullptr);
    ASSERT_NE(eeprom->helpWindow, nullptr);
    EXPECT_EQ(eeprom->helpWindow->text->GetValue(), ChipCatalogue::Find("24LC256")->hint + "\n");
    ASSERT_NE(eeprom->logWindow, nullptr);
    wxMenu* actions = frame->GetMenuBar()->GetMenu(2);
    ASSERT_EQ(actions->GetMenuItemCount(), 3u);
    EXPECT_EQ(actions->FindItemByPosition(1)->GetItemLabel(), "&Read\tF6");

    // The window manager gives the keyboard back to the main window.
    FocusAsAWindowManagerDoes(frame);
    // F6 goes to the window that has the keyboard, so the read must not be started before the
    // editor has it back.
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Editor()); }));
    Press(WXK_F6);
    WaitForLog("Read done.", 1);
    const std::vector<uint8_t> expected = Pattern(32768);
    // Compares as many bytes as expected has, which the word count checked above covers. The
    // message shows the last byte, 120 when the read reached the end of the chip.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Editor()->buffer.begin()))
        << "byte 0x7FFF reads " << int(Editor()->buffer[0x7FFF]);

    // From here on the device is looked up through frame again and not through eeprom, as the
    // point is what the new start makes of the stored name.
    Restart();
    EXPECT_EQ(ConfigValue("/Main/Device"), "24LC256");
    EXPECT_EQ(frame->currentDevice->Model().GetName(), "24LC256");
    EXPECT_EQ(StatusText(2), "24LC256");
    EXPECT_EQ(ChosenItem(), "24LC256 checked");
    // Item 100 belongs to the 24LC02, the chip of a start without a stored device. Unchecked, it
    // shows that the start did not fall back to that chip.
    EXPECT_FALSE(frame->deviceMenu->IsChecked(100));
    ASSERT_EQ(frame->currentDevice->memoryWindows.size(), 1u);
    EXPECT_EQ(Editor()->wordCount, 0x8000);
}

// Here the chosen chip's item exists from the start, put there by the configured device, and the
// chooser has to relabel it instead of adding a second one.
TEST_F(ChipChooser, AnotherChipOutsideTheFourTakesOverTheChosenChipsItem) {
    UseBench("");
    WriteConfig("[Main]\nDevice=24LC04\n");
    Start();
    ASSERT_EQ(ChosenItem(), "24LC04 checked");
    FocusAsAWindowManagerDoes(frame);
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Editor()); }));
    RealModalDialog dialog([](wxDialog* shown) {
        ChipChooserDialog* chooser = Chooser(shown);
        ASSERT_NE(chooser, nullptr);
        WaitForTheFilter(chooser);
        EXPECT_EQ(SelectedName(chooser), "24LC04") << "the current chip is not preselected";
        // The filter finds text inside a name too: "512" is its end, and a single row is left.
        // That row has to be selected without an arrow key for Enter to take it.
        TypeFilter(chooser, "512", {"24LC512"});
        Press(WXK_RETURN);
    });
    OpenWithTheKeyAndWaitUntil(dialog, [&] { return frame->currentDevice->Model().GetName() == "24LC512"; });
    EXPECT_EQ(ChosenItem(), "24LC512 checked");
    EXPECT_EQ(frame->deviceMenu->GetHelpString(kChosenChipItem), "I2C serial EEPROM 524288 bits (x8)");
    // Seven is the six items of the menu with one of the four current, plus the one for the chosen
    // chip.
    EXPECT_EQ(frame->deviceMenu->GetMenuItemCount(), 7u) << "one item for the chosen chip, not one per chip";
    EXPECT_EQ(Editor()->wordCount, 0x10000);
    // The main window is still open at this point, so the value checked next must have been stored
    // by the change of chip and not by a close.
    config->Flush();
    EXPECT_EQ(ConfigValue("/24LC04/LogVisible"), "1") << "the 24LC04 did not store its layout";
}

TEST_F(ChipChooser, EscLeavesTheChipAsItWas) {
    UseBench("");
    Start();
    // Each way out runs on the same frame, one after the other, so a pass also starts from what
    // the pass before it left behind.
    const struct {
        const char* way;
        const char* filter;
        std::vector<wxString> listed;
        bool intoTheList;  // a click on a row first
    } ways[] = {
        {"Esc in the filter", "93lc46", {"93LC46A", "93LC46B", "93LC46C"}, false},
        {"Esc in the list", "93lc46", {"93LC46A", "93LC46B", "93LC46C"}, true},
        {"Esc after an Enter on an empty list", "zz", {}, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        // Kept as pointers: the checks after the dialog compare identity, so a device or log
        // window rebuilt with the same content would be noticed.
        Device* before = frame->currentDevice;
        LogWindow* log = before->logWindow;
        FocusAsAWindowManagerDoes(frame);
        ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Editor()); }));
        RealModalDialog dialog([&](wxDialog* shown) {
            ChipChooserDialog* chooser = Chooser(shown);
            ASSERT_NE(chooser, nullptr);
            WaitForTheFilter(chooser);
            TypeFilter(chooser, way.filter, way.listed);
            if (way.intoTheList) {
                // The click moves the keyboard from the filter to the list, and Esc has to close
                // the dialog from there as well.
                ClickOn(chooser->list, RowMiddle(chooser, 0));
                ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(chooser->list); }));
            }
            if (way.listed.empty()) {
                // With no row listed there is nothing to choose, so OK is disabled and Enter must
                // not end the dialog.
                EXPECT_EQ(chooser->Chosen(), nullptr);
                EXPECT_FALSE(chooser->FindWindow(wxID_OK)->IsEnabled());
                // Then the text typed after it shows that the Enter left the dialog open.
                Press(WXK_RETURN);
                Type("9");
                ASSERT_TRUE(PumpUntil([&] { return chooser->filter->GetValue() == "zz9"; }));
                EXPECT_TRUE(chooser->IsShown());
            }
            Press(WXK_ESCAPE);
        });
        // Esc changes nothing that could be waited for, so the end of the dialog is enough.
        OpenWithTheKeyAndWaitUntil(dialog, [] { return true; });
        EXPECT_EQ(frame->currentDevice, before);
        EXPECT_EQ(frame->currentDevice->logWindow, log) << "the tool windows were rebuilt";
        EXPECT_TRUE(frame->deviceMenu->IsChecked(100));
        EXPECT_EQ(ChosenItem(), "");
        EXPECT_EQ(StatusText(2), "24LC02");
    }
}

TEST_F(ChipChooser, ListsEveryCatalogueRowWithItsFamilyBusAndSize) {
    UseBench("");
    WriteConfig("[Main]\nDevice=M25P80\n");
    Start();
    const std::vector<const ChipDescription*>& rows = ChipCatalogue::All();
    RealModalDialog dialog([&](wxDialog* shown) {
        ChipChooserDialog* chooser = Chooser(shown);
        ASSERT_NE(chooser, nullptr);
        wxDataViewListCtrl* list = chooser->list;
        ASSERT_EQ(list->GetColumnCount(), 4u);
        const char* titles[] = {"Name", "Family", "Bus", "Size"};
        for (unsigned c = 0; c < 4; ++c) EXPECT_EQ(list->GetColumn(c)->GetTitle(), titles[c]);
        // Asserted, not just expected, because the loop below uses the catalogue's index as the
        // list's row.
        ASSERT_EQ(list->GetItemCount(), static_cast<int>(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto row = static_cast<unsigned>(i);
            EXPECT_EQ(list->GetTextValue(row, 0), rows[i]->name);
            EXPECT_EQ(list->GetTextValue(row, 1), rows[i]->family);
            EXPECT_EQ(list->GetTextValue(row, 2), ChipCatalogue::BusName(rows[i]->bus));
            // Both sides come from MemorySizeText, so this shows that the row carries its own
            // chip's size. The wording itself is checked in the ChipRowText test.
            EXPECT_EQ(list->GetTextValue(row, 3), MemorySizeText(*rows[i]));
            EXPECT_FALSE(list->GetTextValue(row, 1).empty()) << rows[i]->name << " has no family";
        }
        // Read before a key is pressed, so the selection is the one the chooser opened with.
        EXPECT_EQ(SelectedName(chooser), "M25P80");
        EXPECT_EQ(GetAccessibleTextName(chooser->filter), "Filter");
        EXPECT_EQ(GetAccessibleName(list), "Chips");
        WaitForTheFilter(chooser);
        Press(WXK_ESCAPE);
    });
    OpenWithTheKeyAndWaitUntil(dialog, [] { return true; });
    EXPECT_EQ(frame->currentDevice->Model().GetName(), "M25P80");
}

// Needs no window. The sizes cover each form of the text: 32768 bytes become 32 KiB, 64 words of
// 16 bits are 1024 bits and so 128 bytes with the organisation added, and a chip without such
// memory gives "none".
TEST(ChipRowText, SizesAndBuses) {
    const struct {
        const char* chip;
        const char* bus;
        const char* size;
    } rows[] = {
        {"24LC01", "I2C", "128 bytes"},
        {"24LC256", "I2C", "32 KiB"},
        {"93LC46B", "Microwire", "128 bytes (64 x 16 bits)"},
        {"M25P80", "SPI", "1 MiB"},
        {"DS18B20", "1-Wire", "none"},
    };
    for (const auto& row : rows) {
        const ChipDescription* chip = ChipCatalogue::Find(row.chip);
        ASSERT_NE(chip, nullptr) << row.chip;
        EXPECT_STREQ(ChipCatalogue::BusName(chip->bus), row.bus) << row.chip;
        EXPECT_EQ(MemorySizeText(*chip), row.size) << row.chip;
    }
}

// Through the chooser one of the four is the very device of its menu item,
// and leaving edited memory asks first, as the menu items do.
TEST_F(ChipChooser, DoubleClickOnOneOfTheFourGivesItsMenuDeviceAfterTheQuestion) {
    UseBench("");
    WriteConfig("[Main]\nDevice=24LC04\n");
    Start();
    ASSERT_EQ(frame->currentDevice->Model().GetName(), "24LC04");
    EXPECT_EQ(ChosenItem(), "24LC04 checked");
    FocusAsAWindowManagerDoes(frame);
    ASSERT_TRUE(PumpUntil([&] { return HoldsFocus(Editor()); }));
    // Two hex digits make one byte, which leaves the memory edited, and that is what brings up the
    // question.
    Type("c3");
    ASSERT_TRUE(PumpUntil([&] { return Editor()->buffer[0] == 0xC3; }));
    const auto chooseTheFlash = [](wxDialog* shown) {
        ChipChooserDialog* chooser = Chooser(shown);
        ASSERT_NE(chooser, nullptr);
        WaitForTheFilter(chooser);
        TypeFilter(chooser, "m25p80", {"M25P80"});
        DoubleClickOn(chooser->list, RowMiddle(chooser, 0));
    };
    // Cancel comes first because it keeps both the chip and the edit, so the second pass is asked
    // again. Discard first would leave the 24LC04 and its edit behind.
    const struct {
        const char* answer;
        int button;
        const char* current;
    } answers[] = {{"Cancel", wxID_CANCEL, "24LC04"}, {"Discard", wxID_NO, "M25P80"}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.answer);
        // The chooser runs for real inside the block, driven by its callback, while the question
        // about the edits is answered by the expectation with the button of this pass.
        wxTEST_DIALOG(
            {
                RealModalDialog dialog(chooseTheFlash);
                OpenWithTheKeyAndWaitUntil(dialog, [] { return true; });
            },
            wxExpectModal<wxMessageDialog>(answer.button).Describe("the unsaved changes"));
        EXPECT_EQ(frame->currentDevice->Model().GetName(), answer.current);
        // Holds in the Cancel pass; after Discard the flash is current and the editor shows
        // another memory.
        if (frame->currentDevice->Model().GetName() == "24LC04") {
            EXPECT_EQ(ChosenItem(), "24LC04 checked");
            EXPECT_EQ(Editor()->buffer[0], 0xC3) << "the edit was lost";
        }
    }
    // The same object, not just a device of the same name: item 102 stands for devices[2], as the
    // ids of the four count up from 100.
    EXPECT_EQ(frame->currentDevice, frame->devices[2]);
    EXPECT_TRUE(frame->deviceMenu->IsChecked(102));
    EXPECT_EQ(ChosenItem(), "");
    // One item fewer than with a chip outside the four, so the chosen chip's item was removed and
    // not merely unchecked.
    EXPECT_EQ(frame->deviceMenu->GetMenuItemCount(), 6u);
}
