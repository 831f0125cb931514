// A 93xx C part's organisation changed in the Settings window with real
// clicks and keys: the memory and its editor are laid out anew in the other
// word width, after the question about unsaved changes, which can keep the
// words and the edits as they were; a read then fills the new layout.
#include <wx/msgdlg.h>

#include "MemoryWindow.h"
#include "MicrowireEepromFamily.h"
#include "SettingsWindow.h"
#include "ShellInput.h"
#include "UnsavedQuestion.h"

namespace {
std::vector<unsigned char> Bytes(std::size_t count, unsigned char seed) {
    std::vector<unsigned char> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + seed);
    return bytes;
}
}  // namespace

class Organisation : public ShellInput {
  protected:
    wxPropertyGrid* Grid() const { return frame->currentDevice->settingsWindow->grid; }
    bool WordsShown() const {
        return Grid()->GetPropertyValueAsBool(MicrowireEepromFamily::organisationSetting);
    }
    // Opens the organisation's cell with a click and picks its other value with a key.
    void FlipOrganisation() {
        const bool words = WordsShown();
        OpenCell(Grid(), MicrowireEepromFamily::organisationSetting);
        Press(words ? WXK_UP : WXK_DOWN);
    }
};

TEST_F(Organisation, TheOtherOrganisationLaysTheMemoryOutAnewAfterTheQuestion) {
    const std::vector<unsigned char> chip = Bytes(128, 3);
    bench.WriteImage("chip.bin", chip);
    UseBench("[box 00A1B2]\nchip = 93LC46C\norg = 8\nimage = chip.bin\n");
    WriteConfig("[Main]\nDevice=93LC46C\n");
    Start();
    Device* eeprom = frame->currentDevice;
    ASSERT_EQ(eeprom->Model().GetName(), "93LC46C");
    ASSERT_TRUE(WordsShown());
    EXPECT_EQ(Editor()->wordWidth, 2);
    EXPECT_EQ(Editor()->wordCount, 64);
    ClickByteAndWaitForFocus(0);
    Type("c3");
    ASSERT_TRUE(PumpUntil([&] { return Editor()->buffer[0] == 0xC3; }));

    // Cancel keeps the words, the edit and the setting; Discard lays the
    // memory out in bytes.
    const struct {
        const char* answer;
        int button;
        bool words;
    } answers[] = {{"Cancel", wxID_CANCEL, true}, {"Discard", wxID_NO, false}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.answer);
        int asked = 0;
        wxTEST_DIALOG(
            {
                FlipOrganisation();
                ASSERT_TRUE(PumpUntil([&] { return asked == 1 && WordsShown() == answer.words; }));
            },
            ExpectUnsavedQuestion(answer.button, &asked));
        EXPECT_EQ(eeprom->Model().GetWordWidth(0), answer.words ? 2 : 1);
        ASSERT_EQ(eeprom->memoryWindows.size(), 1u);
        EXPECT_EQ(Editor()->wordWidth, answer.words ? 2 : 1);
        EXPECT_EQ(Editor()->wordCount, answer.words ? 64 : 128);
        EXPECT_EQ(Editor()->buffer[0], answer.words ? 0xC3 : 0x00);
        EXPECT_EQ(eeprom->HasUnsavedChanges(), answer.words);
    }

    // The chip, whose ORG pin is low, read into the bytes.
    ClickInTheMiddle(Button("Read"));
    ASSERT_TRUE(PumpUntil([&] { return Editor()->buffer == chip; }, 20000)) << LogText();
    EXPECT_FALSE(eeprom->HasUnsavedChanges());

    // Without changes nothing is asked: the words come back at once.
    FlipOrganisation();
    ASSERT_TRUE(PumpUntil([&] { return Editor()->wordWidth == 2; }));
    EXPECT_TRUE(WordsShown());
    EXPECT_EQ(Editor()->wordCount, 64);
    CloseFrame();
    FinishClose();
    EXPECT_EQ(ConfigValue("/93LC46C/Option" + std::string(MicrowireEepromFamily::organisationSetting)),
              "true");
}

// A stored organisation shapes the memory from the start.
TEST_F(Organisation, TheStoredOrganisationShapesTheMemoryOnStart) {
    UseBench("");
    WriteConfig("[Main]\nDevice=93LC46C\n[93LC46C]\nOption" +
                std::string(MicrowireEepromFamily::organisationSetting) + "=false\n");
    Start();
    ASSERT_EQ(frame->currentDevice->Model().GetName(), "93LC46C");
    EXPECT_FALSE(WordsShown());
    EXPECT_EQ(Editor()->wordWidth, 1);
    EXPECT_EQ(Editor()->wordCount, 128);
    EXPECT_EQ(frame->currentDevice->Model().GetWordCount(0), 128);
}
