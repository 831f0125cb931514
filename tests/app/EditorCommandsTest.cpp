// The memory editor's commands in the running programmer, with real keys and
// clicks: undo and redo, go to, find, the status line, the marks of changed
// bytes, the question before changes are thrown away, the context menu and
// the Edit menu.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "BitAliasWindow.h"
#include "Device.h"
#include "DialogExpectations.h"
#include "FindDialog.h"
#include "GoToDialog.h"
#include "HexEdit.h"
#include "LogWindow.h"
#include "MemoryWindow.h"
#include "RealInput.h"
#include "ShellFixture.h"
#include "UnsavedQuestion.h"

namespace {
// The bench always holds this 24LC02, whatever device StartOn selects; the 93LC46B tests edit the
// memory without reading or writing the chip.
const char* const kEepromBench = "[box 00A1B2]\nchip = 24LC02\nimage = eeprom.bin\n";

// The address dialog, shown and answered with real keys: every entry but the
// last is typed over the one before, which must have been refused with the
// dialog kept open and the text selected; the last one is accepted.
class TypeAddresses : public wxExpectModalBase<GoToDialog, TypeAddresses> {
  public:
    // The list needs at least one entry: with none, Enter is never pressed and the wait for the
    // dialog to close fails.
    explicit TypeAddresses(std::vector<wxString> typed) : entries(std::move(typed)) {}

  protected:
    // Runs in place of the dialog's modal loop, so it has to show and focus the window itself
    // before real keys can reach it. The value it returns is what the caller of ShowModal gets.
    int OnInvoked(GoToDialog* dialog) const override {
        EXPECT_EQ(dialog->GetTitle(), "Go to Address");
        dialog->Show();
        FocusAsAWindowManagerDoes(dialog);
        EXPECT_TRUE(PumpUntil([&] { return HoldsFocus(dialog->addressText); }));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const wxString& entry = entries[i];
            SCOPED_TRACE(entry.ToStdString());
            Type(entry);
            // Equality shows that the typing replaced the refused text; had the selection been
            // lost, "#256" after "100" would read "100#256".
            EXPECT_TRUE(PumpUntil([&] { return dialog->addressText->GetValue() == entry; }))
                << "typed over the refused entry: " << dialog->addressText->GetValue();
            Press(WXK_RETURN);
            if (i + 1 == entries.size()) break;
            // Either wording will do, but it must name this entry. The problem text of the entry
            // before may still be there, so waiting for just some text could end too early.
            EXPECT_TRUE(PumpUntil([&] {
                return dialog->GetProblem().Contains("\"" + entry + "\"") ||
                       dialog->GetProblem().Contains("Address " + entry + " ");
            })) << dialog->GetProblem();
            EXPECT_TRUE(dialog->IsShown()) << "a refused entry closed the dialog";
            long from = 0, to = 0;
            dialog->addressText->GetSelection(&from, &to);
            EXPECT_EQ(to - from, static_cast<long>(entry.length())) << "the refused entry is not selected";
        }
        EXPECT_TRUE(PumpUntil([&] { return !dialog->IsShown(); })) << dialog->GetProblem();
        // The code is read after the dialog has hidden itself, when Enter has ended it and set the
        // code.
        return dialog->GetReturnCode();
    }

  private:
    std::vector<wxString> entries;
};

// The clipboard takes ownership of the data object, so it is not deleted here. A failed assertion
// leaves this helper only, not the test that called it.
void PutOnClipboard(const wxString& text) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

class EditorCommands : public Shell {
  protected:
    // The bench and the configuration must be in place before Start, which brings the program up
    // with them.
    void StartOn(const char* device) {
        UseBench(kEepromBench);
        WriteConfig(std::string("[Main]\nDevice=") + device + "\n");
        Start();
    }
    // Looked up through the current device at each call, so that after a change of device the same
    // helpers reach the new device's window and editor. Pointers kept from before the change must
    // not be used.
    MemoryWindow* Window() const { return frame->currentDevice->memoryWindows[0]; }
    HexEdit* Editor() const { return Window()->hexEdit; }
    // Returns a copy, which stays as it was while later keys change the buffer. The range is not
    // checked and must lie inside the memory.
    std::vector<unsigned char> Bytes(int first, int count) const {
        const auto begin = Editor()->buffer.begin() + first;
        return std::vector<unsigned char>(begin, begin + count);
    }
    // The cursor counts hexadecimal digits, two to a byte: a click on byte 0x10 puts it at 0x20.
    // The focus is awaited too, since keys sent earlier would go to another window.
    void ClickByteAndWaitForFocus(int byte) {
        ClickByte(Editor(), byte);
        ASSERT_TRUE(PumpUntil([&] { return Editor()->Cursor() == 2 * byte && HoldsFocus(Editor()); }, 20000))
            << "the click left the keyboard elsewhere";
    }
    // The effect has to be false before the key is pressed, or the wait ends at once and proves
    // nothing. A failure ends this helper, while the calling test runs on.
    void PressAndWait(int key, int modifiers, const std::function<bool()>& effect, const char* what) {
        Press(key, modifiers);
        ASSERT_TRUE(PumpUntil(effect, 20000)) << what;
    }
    // Shows the find window with Ctrl+F from the editor and types the search into it.
    FindDialog* OpenFind(const wxString& search, bool text) {
        Press('F', wxMOD_CONTROL);
        FindDialog* dialog = nullptr;
        // The dialog is fetched again on each try because it may not exist until the editor has
        // handled the key. Focus in the pattern field is part of the condition, as the search is
        // typed blindly after it.
        EXPECT_TRUE(PumpUntil([&] {
            dialog = Editor()->GetFindDialog();
            return dialog && dialog->IsShown() && HoldsFocus(dialog->patternText);
        })) << "Ctrl+F did not open the find window";
        // Callers check for null and stop there, so the failure is reported without a crash.
        if (!dialog) return nullptr;
        (text ? dialog->textButton : dialog->hexadecimalButton)->SetValue(true);
        Type(search);
        // In a second search this also shows that the new pattern replaced the old one instead of
        // being added to it.
        EXPECT_TRUE(PumpUntil([&] { return dialog->patternText->GetValue() == search; }));
        return dialog;
    }
};

// One row of the undo table. The edit starts from known bytes, and the bytes in after serve twice:
// as the result of the edit and as the result of redoing all its steps.
struct UndoCase {
    const char* what;
    std::function<void(EditorCommands&)> edit;  // from a click on byte 0x10
    std::vector<unsigned char> after;           // bytes 0x10 to 0x13
    int steps;                                  // undo steps the edit makes: one per run of typing
};
}  // namespace

TEST_F(EditorCommands, EveryKindOfEditIsUndoneAndRedoneStepByStep) {
    StartOn("24LC02");
    // Written straight into the buffer and then marked as unchanged, so these bytes are the
    // starting state and not an edit. Four different values make a byte put back in the wrong
    // place visible.
    for (int i = 0; i < 4; ++i) Editor()->buffer[static_cast<std::size_t>(0x10 + i)] = 0x5A + i;
    frame->currentDevice->MarkEditorsUnchanged();
    const std::vector<unsigned char> before = {0x5A, 0x5B, 0x5C, 0x5D};
    const UndoCase cases[] = {
        {"typing two digits", [](EditorCommands&) { Type("AB"); }, {0xAB, 0x5B, 0x5C, 0x5D}, 1},
        {"typing four digits over two bytes",
         [](EditorCommands&) { Type("3C4D"); },
         {0x3C, 0x4D, 0x5C, 0x5D},
         1},
        {"two runs of typing parted by a move",
         [](EditorCommands&) {
             // Two digits move the cursor from 0x20 to 0x22, and two moves of a digit each take it
             // to 0x24, the start of byte 0x12. Byte 0x11 keeps its 5B, and the break in the
             // typing makes a second undo step.
             Type("AB");
             Press(WXK_RIGHT);  // a digit at a time: over byte 0x11
             Press(WXK_RIGHT);
             Type("CD");
         },
         {0xAB, 0x5B, 0xCD, 0x5D},
         2},
        {"typing characters",
         [](EditorCommands&) {
             // Tab switches from the digits to the characters, where one key fills a whole byte
             // instead of half of one.
             Press(WXK_TAB);
             Type("hi");
         },
         {'h', 'i', 0x5C, 0x5D},
         1},
        {"filling a selection",
         [](EditorCommands&) {
             // The selection includes the digit it starts on, so three moves select four digits,
             // 0x20 to 0x23, which are two bytes. The 7 then goes into every selected digit and
             // gives 77 77.
             Press(WXK_RIGHT, wxMOD_SHIFT);
             Press(WXK_RIGHT, wxMOD_SHIFT);
             Press(WXK_RIGHT, wxMOD_SHIFT);
             Type("7");
         },
         {0x77, 0x77, 0x5C, 0x5D},
         1},
        {"pasting four bytes",
         [](EditorCommands&) {
             // The pasted text is read as hexadecimal bytes and laid over the four bytes in place,
             // as one step.
             PutOnClipboard("DE AD BE EF");
             Press('V', wxMOD_CONTROL);
         },
         {0xDE, 0xAD, 0xBE, 0xEF},
         1},
        {"Delete and Backspace",
         [](EditorCommands&) {
             // The three keys leave three digits at zero and pull nothing up from behind: 5A 5B
             // becomes 00 0B. Together they count as one run and one undo step.
             Press(WXK_DELETE);
             Press(WXK_DELETE);
             Press(WXK_BACK);
         },
         {0x00, 0x0B, 0x5C, 0x5D},
         1},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClickByteAndWaitForFocus(0x10);
        c.edit(*this);
        // The edit's keys are handled one after another, so the test waits for the final bytes
        // before it sends the first undo.
        ASSERT_TRUE(PumpUntil([&] { return Bytes(0x10, 4) == c.after; }, 20000));
        for (int i = 0; i < c.steps; ++i) {
            const std::vector<unsigned char> now = Bytes(0x10, 4);
            // If the bytes were already back here, an earlier Ctrl+Z would have taken more than
            // one step. With two runs, AB 5B CD 5D must first become something other than 5A 5B 5C
            // 5D.
            EXPECT_NE(now, before) << "undone too soon, at step " << i;
            Press('Z', wxMOD_CONTROL);
            // The table does not give the bytes between two steps, so a step counts as undone when
            // the bytes differ from those before the key.
            ASSERT_TRUE(PumpUntil([&] { return Bytes(0x10, 4) != now; }, 20000))
                << "step " << i << " was not undone";
        }
        EXPECT_TRUE(PumpUntil([&] { return Bytes(0x10, 4) == before; }, 20000)) << "not undone";
        // Both redo keys get a turn: Ctrl+Shift+Z for step 0 and Ctrl+Y for step 1. Rows with a
        // single step use just the first.
        for (int i = 0; i < c.steps; ++i)
            Press(i % 2 ? 'Y' : 'Z', i % 2 ? wxMOD_CONTROL : wxMOD_CONTROL | wxMOD_SHIFT);
        EXPECT_TRUE(PumpUntil([&] { return Bytes(0x10, 4) == c.after; }, 20000)) << "not redone";
        // Undone once more because the next row starts from the same four bytes.
        for (int i = 0; i < c.steps; ++i) Press('Z', wxMOD_CONTROL);
        EXPECT_TRUE(PumpUntil([&] { return Bytes(0x10, 4) == before; }, 20000));
    }
    // Each row ended on the bytes that were marked as unchanged, so the editor must report no
    // changes although many edits went through it.
    EXPECT_FALSE(Editor()->HasChanges());
}

// Each command replaces all 256 bytes with another fill, from 00 to A5, 3C and 00 again. Three
// undos must then show 3C, A5 and 00, so a command recorded in pieces or left out would show a
// wrong fill.
TEST_F(EditorCommands, ReadOpenNewAndABitAliasEditAreOneStepEach) {
    bench.WriteImage("eeprom.bin", std::vector<uint8_t>(256, 0xA5));
    const wxString file = home.File("image.bin");
    WriteWholeFile(file.ToStdString(), std::string(256, '\x3C'));
    StartOn("24LC02");
    ClickByteAndWaitForFocus(0);
    // Makes a condition for the wait. The inner function keeps its own copy of the value, since it
    // is called after this one has returned.
    const auto all = [&](unsigned char value) {
        return [this, value] { return Bytes(0, 256) == std::vector<unsigned char>(256, value); };
    };
    PressAndWait(WXK_F6, 0, all(0xA5), "F6 did not read the chip");
    // The wait belongs inside the macro, because the expected answer to the file dialog is in
    // force just while this block runs. Its outcome is asserted again after the block.
    wxTEST_DIALOG(
        {
            Press('O', wxMOD_CONTROL);
            PumpUntil(all(0x3C));
        },
        ExpectFileDialog("Open file", file, 0));
    ASSERT_TRUE(all(0x3C)());
    PressAndWait('N', wxMOD_CONTROL, all(0x00), "Ctrl+N did not clear the memory");
    PressAndWait('Z', wxMOD_CONTROL, all(0x3C), "the New was not one step");
    PressAndWait('Z', wxMOD_CONTROL, all(0xA5), "the Open was not one step");
    PressAndWait('Z', wxMOD_CONTROL, all(0x00), "the Read was not one step");
    // The first and the last state are both all zeros, so the bytes alone cannot tell them apart;
    // the empty undo list can.
    EXPECT_FALSE(Editor()->CanUndo()) << "there is something before the Read";
    // A Ctrl+Z more finds nothing to take back: the Ctrl+Y after it redoes the Read.
    Press('Z', wxMOD_CONTROL);
    PressAndWait('Y', wxMOD_CONTROL, all(0xA5), "the Read was not redone");
    // Closing the program with unsaved changes brings up a question, so the test leaves none
    // behind.
    frame->currentDevice->MarkEditorsUnchanged();
}

TEST_F(EditorCommands, ABitAliasEditIsUndoneInTheMemoryAndTheAlias) {
    UseBench("");
    WriteConfig("[Main]\nDevice=M25P80\n");
    Start();
    Device* flash = frame->currentDevice;
    wxPropertyGrid* grid = flash->bitAliasWindow->grid;
    wxPGProperty* property = grid->GetPropertyByName("second byte");
    ASSERT_NE(property, nullptr);
    const wxRect row = grid->GetPropertyRect(property, property);
    // Three quarters across the grid is meant to hit the value and not the label, halfway down the
    // property's row. The click opens the text field that the next line waits for.
    ClickOn(grid, wxPoint(grid->GetClientSize().x * 3 / 4, row.y + row.height / 2));
    ASSERT_TRUE(PumpUntil([&] { return grid->GetEditorControl() && HoldsFocus(grid->GetEditorControl()); }));
    // Selects the old value, so that 5A replaces it instead of being added to it.
    Press('A', wxMOD_CONTROL);
    Type("5A");
    Press(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return Editor()->buffer[1] == 0x5A; }));
    // Takes the keyboard out of the grid, so that Ctrl+Z is the memory editor's undo and not that
    // of a text field. Byte 0x20 is away from the edited byte 1.
    ClickByteAndWaitForFocus(0x20);
    PressAndWait(
        'Z', wxMOD_CONTROL, [&] { return Editor()->buffer[1] == 0x00; }, "the alias edit stays");
    EXPECT_EQ(grid->GetPropertyValueAsString("second byte"), "00") << "the alias shows the memory again";
    // The byte is held in the editor's buffer, shown by the alias and stored in the device's
    // model; the undo has to reach all three.
    EXPECT_EQ(flash->Model().data[1], 0x00);
}

TEST_F(EditorCommands, CtrlGReadsAddressesAsTheColumnShowsThemAndKeepsARefusedOneForRetyping) {
    StartOn("24LC02");  // 256 bytes: addresses 0 to ff
    ClickByteAndWaitForFocus(0);
    // Plain entries are hexadecimal, with 0x before or h after them allowed, and # makes them
    // decimal: #200 is byte 200. In the last row 100 and #256 both mean 256, one past the end,
    // while 12x and -1 are no addresses; 7 is then accepted.
    const struct {
        std::vector<wxString> typed;
        int byte;
    } cases[] = {
        {{"80"}, 0x80},  {{"ff"}, 0xFF},  {{"0x1F"}, 0x1F},
        {{"3Ah"}, 0x3A}, {{"#200"}, 200}, {{"100", "#256", "12x", "-1", "7"}, 0x07},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.back().ToStdString());
        wxTEST_DIALOG(
            {
                Press('G', wxMOD_CONTROL);
                PumpUntil([&] { return Editor()->Cursor() == 2 * c.byte; });
            },
            TypeAddresses(c.typed));
        EXPECT_EQ(Editor()->Cursor(), 2 * c.byte);
        // Going to an address just moves the cursor; it must not select the bytes on the way.
        EXPECT_FALSE(Editor()->Selecting());
    }
}

TEST_F(EditorCommands, CtrlGOnWordsCountsWords) {
    StartOn("93LC46B");  // 64 words of two bytes
    ClickByteAndWaitForFocus(0);
    // Word 0x3f is the last of 64, and each word takes four digits, so the cursor lands on 252.
    // The entry 40 is refused as one past the last word, although byte 0x40 exists in these 128
    // bytes.
    wxTEST_DIALOG(
        {
            Press('G', wxMOD_CONTROL);
            PumpUntil([&] { return Editor()->Cursor() == 4 * 0x3F; });
        },
        TypeAddresses({"40", "3f"}));
    EXPECT_EQ(Editor()->Cursor(), 4 * 0x3F);
}

TEST_F(EditorCommands, FindSelectsTheNextMatchWrapsAndSaysNotFound) {
    UseBench("");
    WriteConfig("[Main]\nDevice=M25P80\n");
    Start();
    HexEdit* editor = Editor();
    const std::size_t near = 0x100, far = 0xFF000;  // the second one far out of view
    for (std::size_t at : {near, far}) {
        const unsigned char bytes[] = {0xDE, 0xAD, 0xBE, 0xEF};
        std::copy(bytes, bytes + 4, editor->buffer.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // The patterns were put straight into the buffer; marking them as unchanged keeps them from
    // counting as edits.
    editor->MarkUnchanged();
    ClickByteAndWaitForFocus(0x20);

    FindDialog* dialog = OpenFind("DE AD BE EF", false);
    ASSERT_NE(dialog, nullptr);
    Press(WXK_RETURN);
    // Four bytes are eight digits, and the end of the selection is its last digit: for the match
    // at 0x100 the anchor is 0x200 and the end 0x207. The inner function copies what it needs, as
    // it outlives this call.
    const auto selected = [&](int first) {
        return [=] {
            return editor->Selecting() && editor->SelectionAnchor() == 2 * first &&
                   editor->SelectionEnd() == 2 * first + 7;
        };
    };
    ASSERT_TRUE(PumpUntil(selected(near))) << "Enter in the find window did not find the first match";
    Press(WXK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !dialog->IsShown() && HoldsFocus(editor); }))
        << "Escape did not give the keyboard back to the editor";
    PressAndWait(WXK_F3, 0, selected(far), "F3 did not find the next match");
    const int line = static_cast<int>(far) / editor->BytesPerLine();
    EXPECT_LE(editor->TopWord() / editor->WordsPerLine(), line);
    EXPECT_GT(editor->TopWord() / editor->WordsPerLine() + editor->VisibleLines() - 1, line)
        << "the match is not in view";
    // There are two matches, so going forward from the far one has to come round to the near one,
    // and going backward from there has to return to the far one.
    PressAndWait(WXK_F3, 0, selected(near), "F3 did not wrap to the start");
    PressAndWait(WXK_F3, wxMOD_SHIFT, selected(far), "Shift+F3 did not wrap back to the end");

    // Starts the failing search from a known place, where a moved cursor or a new selection would
    // show.
    PressAndWait(
        WXK_HOME, wxMOD_CONTROL, [&] { return editor->Cursor() == 0; }, "Ctrl+Home");
    // A text search takes \x escapes for bytes. The last byte is EE and not EF, so the pattern
    // agrees with the stored ones in three bytes and still must not match.
    dialog = OpenFind("\\xDE\\xAD\\xBE\\xEE", true);
    ASSERT_NE(dialog, nullptr);
    Press(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return dialog->GetResult() == "Not found."; })) << dialog->GetResult();
    EXPECT_EQ(editor->Cursor(), 0) << "a failed search moved the cursor";
    EXPECT_TRUE(dialog->IsShown());
}

TEST_F(EditorCommands, FindOnWordsMatchesWholeWordsAndSaysTheWordsAddress) {
    StartOn("93LC46B");  // 16-bit words, shown most significant byte first
    // Byte 0x20 is the start of word 0x10, so the words from there on are 0x1234, 0x5678 and
    // 0x1234.
    const unsigned char words[] = {0x12, 0x34, 0x56, 0x78, 0x12, 0x34};
    std::copy(std::begin(words), std::end(words), Editor()->buffer.begin() + 0x20);
    frame->currentDevice->MarkEditorsUnchanged();
    ClickByteAndWaitForFocus(0);
    // The bytes 34 56 do stand next to each other at 0x21, but across two words, so they are no
    // match. 56 78 is word 0x11, which is byte 0x22. A lone 12 is half a word and gets an
    // explanation instead of a search.
    const struct {
        const char* search;
        const char* result;
        int selectedByte;  // -1: nothing selected
    } cases[] = {
        {"34 56", "Not found.", -1},
        {"56 78", "Found at word 0x11.", 0x22},
        {"12", "Find whole 16-bit words: 4 hexadecimal digits or 2 characters each.", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search);
        FindDialog* dialog = OpenFind(c.search, false);
        ASSERT_NE(dialog, nullptr);
        Press(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return dialog->GetResult() == c.result; })) << dialog->GetResult();
        if (c.selectedByte >= 0) {
            EXPECT_EQ(Editor()->SelectionAnchor(), 2 * c.selectedByte);
        }
        // Closes the find window in each round, because the next Ctrl+F must be typed in the
        // editor.
        Press(WXK_ESCAPE);
        ASSERT_TRUE(PumpUntil([&] { return !dialog->IsShown() && HoldsFocus(Editor()); }));
    }
}

TEST_F(EditorCommands, TheStatusLineSaysWhereTheCursorIsWhatIsSelectedAndTheWordsValue) {
    StartOn("93LC46B");
    Editor()->buffer[0x10] = 0x12;
    Editor()->buffer[0x11] = 0x34;
    frame->currentDevice->MarkEditorsUnchanged();
    ClickByteAndWaitForFocus(0x10);
    // Byte 0x10 is the start of word 0x8, and its bytes 12 34 make 0x12 * 256 + 0x34 = 4660.
    EXPECT_TRUE(PumpUntil([&] { return StatusText(0) == "Address 0x8  Value 0x1234 (4660)"; }))
        << StatusText(0);
    Press(WXK_RIGHT, wxMOD_SHIFT);
    Press(WXK_RIGHT, wxMOD_SHIFT);
    Press(WXK_RIGHT, wxMOD_SHIFT);
    // Three moves select four digits, which are two bytes. The selection is given in bytes, 0x10,
    // next to the address in words, 0x8.
    EXPECT_TRUE(PumpUntil([&] {
        return StatusText(0) == "Address 0x8  Value 0x1234 (4660)  Selection byte 0x10, 2 bytes";
    })) << StatusText(0);
    ClickInTheMiddle(frame->currentDevice->logWindow->text);
    EXPECT_TRUE(PumpUntil([&] { return StatusText(0).empty(); }))
        << "outside a memory window: " << StatusText(0);
}

TEST_F(EditorCommands, ChangedBytesAreMarkedUntilWrittenOrSaved) {
    StartOn("24LC02");
    ClickByteAndWaitForFocus(0x21);
    const int line = 0x21 / Editor()->BytesPerLine() + 1;
    const int column = 3 * (0x21 % Editor()->BytesPerLine()) + Editor()->AddressDigits() + 2;
    // Whether the byte's digits are drawn in a red text colour (the edge pixels too).
    const auto drawnRed = [&] {
        const wxImage picture = Editor()->Picture().ConvertToImage();
        for (int y = line * Editor()->CharHeight(); y < (line + 1) * Editor()->CharHeight(); ++y)
            for (int x = column * Editor()->CharWidth() + 2; x < (column + 2) * Editor()->CharWidth() - 1;
                 ++x)
                if (picture.GetRed(x, y) > picture.GetGreen(x, y) + 80) return true;
        // One pixel whose red is more than 80 above its green is enough; black, grey and white
        // text has the two about equal and does not count.
        return false;
    };
    Press(WXK_RIGHT);
    Press(WXK_RIGHT);  // off the byte, so that the cursor box does not cover it
    PumpUntil([&] { return Editor()->Cursor() == 0x44; });
    EXPECT_FALSE(drawnRed());
    // Back to digit 0x42, the high digit of byte 0x21. The 9 makes the byte 0x90 and moves the
    // cursor to 0x43, so the two moves after it end on 0x45.
    Press(WXK_LEFT);
    Press(WXK_LEFT);
    Type("9");
    ASSERT_TRUE(PumpUntil([&] { return Window()->GetTitle() == "Data *"; })) << Window()->GetTitle();
    Press(WXK_RIGHT);
    Press(WXK_RIGHT);
    PumpUntil([&] { return Editor()->Cursor() == 0x45; });
    EXPECT_TRUE(drawnRed()) << "the changed byte is not drawn in its colour";

    PressAndWait(
        'Z', wxMOD_CONTROL, [&] { return Window()->GetTitle() == "Data"; },
        "undoing the only change leaves a changed memory");
    PressAndWait(
        'Y', wxMOD_CONTROL, [&] { return Window()->GetTitle() == "Data *"; }, "redo is no change");
    // Two moves reach 0x44, so the redo has put the cursor back on the changed digit 0x42. This
    // wait is asserted because the 1 typed after the save must go into the high digit of byte
    // 0x22.
    Press(WXK_RIGHT);
    Press(WXK_RIGHT);
    ASSERT_TRUE(PumpUntil([&] { return Editor()->Cursor() == 0x44; }));

    const wxString file = home.File("saved.bin");
    wxTEST_DIALOG(
        {
            Press('S', wxMOD_CONTROL);
            PumpUntil([&] { return Window()->GetTitle() == "Data"; });
        },
        ExpectFileDialog("Save file", file, 0));
    EXPECT_EQ(Window()->GetTitle(), "Data") << "a saved memory is still marked";
    EXPECT_FALSE(drawnRed()) << "a saved byte is drawn as changed";

    Type("1");
    ASSERT_TRUE(PumpUntil([&] { return Window()->GetTitle() == "Data *"; }));
    // Writing the chip clears the mark just as saving does. The image then holds both edits: 0x90
    // from before the save and 0x10 from after it.
    PressAndWait(
        WXK_F5, 0, [&] { return Window()->GetTitle() == "Data"; }, "a written memory is still marked");
    EXPECT_EQ(bench.ReadImage("eeprom.bin")[0x21], 0x90);
    EXPECT_EQ(bench.ReadImage("eeprom.bin")[0x22], 0x10);
}

TEST_F(EditorCommands, LeavingOrChangingTheDeviceWithChangesAsksOnce) {
    StartOn("24LC02");
    ClickByteAndWaitForFocus(3);
    Type("7");
    ASSERT_TRUE(PumpUntil([&] { return Window()->GetTitle() == "Data *"; }));

    // Counts over the whole test, so each check of it also shows that no question came up twice or
    // in between.
    int asked = 0;
    // As from the menu: the radio item is checked, then the command arrives.
    wxTEST_DIALOG(frame->ProcessCommand(101), ExpectUnsavedQuestion(wxID_CANCEL, &asked));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(frame->currentDevice->Model().GetName(), "24LC02") << "Cancel changed the device";
    // The menu had already moved its mark to the new device when the question came, so Cancel must
    // also put the mark back on the old one.
    EXPECT_TRUE(frame->deviceMenu->IsChecked(100));
    EXPECT_EQ(Editor()->buffer[3], 0x70);

    // The click brings the keyboard back to the editor after the question, so that Alt+X reaches
    // the program.
    ClickByteAndWaitForFocus(3);
    wxTEST_DIALOG(
        {
            Press('X', wxMOD_ALT);
            PumpUntil([&] { return asked == 2; });
        },
        ExpectUnsavedQuestion(wxID_CANCEL, &asked));
    EXPECT_EQ(asked, 2);
    // The frame closes, if at all, while the close is asked for; it would go at the next idle time.
    ASSERT_FALSE(wxTheApp->IsScheduledForDestruction(frame)) << "Cancel ended the program";

    const wxString file = home.File("kept.bin");
    // Yes leads to a second dialog for the file, so two answers are given in the order in which
    // the dialogs appear. The device changes after the save.
    wxTEST_DIALOG(frame->ProcessCommand(102), ExpectUnsavedQuestion(wxID_YES, &asked),
                  ExpectFileDialog("Save file", file, 0));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(frame->currentDevice->Model().GetName(), "M25P80");
    // The length 4 is needed because the text begins with zero bytes and would otherwise end
    // before the first. The 7 typed on byte 3 set its high digit, hence 0x70.
    EXPECT_EQ(ReadWholeFile(file.ToStdString()).substr(0, 4), std::string("\0\0\0\x70", 4));

    ClickByteAndWaitForFocus(0);
    Type("5");
    ASSERT_TRUE(PumpUntil([&] { return Window()->GetTitle() == "Data *"; }));
    // No drops the change and lets the program close. Once the windows are gone the frame no
    // longer exists, so nothing after this block may use it or the editor.
    wxTEST_DIALOG(
        {
            Press('X', wxMOD_ALT);
            PumpUntil([] { return wxTopLevelWindows.empty(); });
        },
        ExpectUnsavedQuestion(wxID_NO, &asked));
    EXPECT_EQ(asked, 4);
    FinishClose();
}

TEST_F(EditorCommands, TheContextMenuAndTheEditMenuRunTheCommandsOnTheActiveMemory) {
    StartOn("24LC02");
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuLabel(1), "&Edit");
    wxMenu* edit = bar->GetMenu(1);
    ClickInTheMiddle(frame->currentDevice->logWindow->text);
    EXPECT_TRUE(PumpUntil([&] { return !edit->IsEnabled(HEX_EDIT_SELECT_ALL); }))
        << "enabled without an active memory window";

    ClickByteAndWaitForFocus(2);
    EXPECT_TRUE(
        PumpUntil([&] { return edit->IsEnabled(HEX_EDIT_SELECT_ALL) && edit->IsEnabled(HEX_EDIT_GO_TO); }));
    EXPECT_FALSE(edit->IsEnabled(HEX_EDIT_UNDO)) << "nothing to undo yet";

    // A popup menu runs until it closes: the key that chooses an item is
    // given when the menu has opened; so it is for the menu bar's menus.
    wxString keyForMenu;
    // Works once per key: the text is emptied first, so a second event for the same menu types
    // nothing. The key is copied and sent by CallAfter, because the menu takes keys just after
    // this handler has returned and its own loop runs.
    const auto chooseOnOpen = [&](wxMenuEvent& event) {
        event.Skip();
        if (keyForMenu.empty()) return;
        const wxString key = keyForMenu;
        keyForMenu.clear();
        Editor()->CallAfter([key] { Type(key); });
    };
    // The context menu's event comes to the editor and the menu bar's to the frame, so both need
    // the handler.
    Editor()->Bind(wxEVT_MENU_OPEN, chooseOnOpen);
    frame->Bind(wxEVT_MENU_OPEN, chooseOnOpen);
    keyForMenu = "a";
    {
        wxUIActionSimulator mouse;
        // Clicks where the pointer stands, which is still on byte 2 from the click before.
        mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    }
    // All 256 bytes are 512 digits, numbered from 0, so the selection ends on digit 511.
    EXPECT_TRUE(PumpUntil([&] { return Editor()->Selecting() && Editor()->SelectionEnd() == 511; }))
        << "Select All of the context menu";
    Type("3");
    // With everything selected, one digit fills the whole memory; the first and the last byte
    // stand for the rest.
    ASSERT_TRUE(PumpUntil([&] { return Editor()->buffer[0] == 0x33 && Editor()->buffer[255] == 0x33; }));

    keyForMenu = "u";
    Press(WXK_MENU);
    EXPECT_TRUE(PumpUntil([&] { return Editor()->buffer[0] == 0x00 && Editor()->buffer[255] == 0x00; }))
        << "Undo of the menu opened by the Menu key";

    keyForMenu = "r";
    // Alt+E opens the menu by the underlined letter of its label, and the handler then types r for
    // Redo.
    Press('E', wxMOD_ALT);
    EXPECT_TRUE(PumpUntil([&] { return Editor()->buffer[0] == 0x33; })) << "Redo of the Edit menu";
    frame->currentDevice->MarkEditorsUnchanged();
}
