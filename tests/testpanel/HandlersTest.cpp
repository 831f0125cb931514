// The single-call handlers against the driver library on a bench: each queues
// the answer of its command, fetched with ButtonAGet and shown in both labels.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "PanelFixture.h"
#include "WxTestHarness.h"

namespace {

// The pressed GO button is part of the shared bench because the GoButton case expects "GO Button:
// Pressed".
const std::string oneEepromBox = BoxSection("00A1B2", "24LC02", "go_button = pressed");

// One row of the handler table. The test applies the fields in declaration order: edits first,
// then the preparing clicks, then the control whose answer is compared with both label texts.
struct HandlerCase {
    const char* caseName;
    std::vector<std::pair<const char*, const char*>> edits;  // edit name, text
    // These run after the edits, so they already work with the edited values. ReadVddOfEdit relies
    // on this: 5000 is in EditVDD before CheckVDD is clicked, and the later reading is 5.0 V.
    std::vector<const char*> before;                         // clicks whose answers are dropped
    const char* control;
    const char* returned;
    const char* translation;
};

// Found by GoogleTest through argument-dependent lookup, so it has to stay in the namespace of
// HandlerCase. Failures then show the case name instead of a dump of raw bytes.
void PrintTo(const HandlerCase& c, std::ostream* os) {
    *os << c.caseName;
}

// GoogleTest builds the test name from this, so case names must be unique within the suite and
// hold only letters, digits and underscores.
std::string CaseName(const testing::TestParamInfo<HandlerCase>& test) {
    return test.param.caseName;
}

class PanelHandlerTest : public PanelTest, public testing::WithParamInterface<HandlerCase> {
  protected:
    // Being a member, the bench is written while the fixture is constructed, ahead of OpenForm and
    // the first library command. It is destroyed only after TearDown has dealt with the form.
    PanelBench bench{oneEepromBox};
};

// The box is opened first (its answer fetched), except for ButtonOpen itself.
TEST_P(PanelHandlerTest, QueuesTheAnswerOfItsCommand) {
    const HandlerCase& c = GetParam();
    OpenForm();
    if (std::string(c.control) != "ButtonOpen") {
        Click("ButtonOpen");
        ASSERT_EQ(FetchAnswer().second, "Open: OK");
    }
    // ChangeValue sets the text without sending a text event, so the new value counts only when a
    // handler reads the field.
    for (const auto& [edit, text] : c.edits) Find<wxTextCtrl>(edit)->ChangeValue(text);
    for (const char* control : c.before) {
        Click(control);
        // Takes one answer off the queue per click. An answer left here would be fetched first
        // below and be mistaken for that of the control under test.
        FetchAnswer();
    }
    Click(c.control);
    EXPECT_EQ(FetchAnswer(), std::make_pair(std::string(c.returned), std::string(c.translation)));
    // Exactly one answer: the queue is empty again.
    EXPECT_EQ(FetchAnswer(), std::make_pair(std::string("Returned value: "), std::string()));
}

// Returned values are hexadecimal. In the two voltage readings the last two digits are tenths of a
// volt: 70021 ends in 0x21 = 33, shown as 3.3 V, and 70032 ends in 0x32 = 50, shown as 5.0 V.
// Check boxes toggle on each click, so the "Off" cases name the same box twice: the first click
// switches on and has its answer dropped, the second switches off.
INSTANTIATE_TEST_SUITE_P(
    Commands, PanelHandlerTest,
    testing::Values(
        HandlerCase{"Open", {}, {}, "ButtonOpen", "Returned value: 10000", "Open: OK"},
        HandlerCase{"Close", {}, {}, "ButtonClose", "Returned value: 20000", "Close: OK"},
        HandlerCase{"CloseTwice",
                    {},
                    {"ButtonClose"},
                    "ButtonClose",
                    "Returned value: 50001",
                    "Programmer not opened"},
        HandlerCase{"GoButton", {}, {}, "ButtonCheckGoButton", "Returned value: 90001", "GO Button: Pressed"},
        HandlerCase{"VddOn", {}, {}, "CheckVDD", "Returned value: 30000", "VDD ON: OK"},
        HandlerCase{"VddOff", {}, {"CheckVDD"}, "CheckVDD", "Returned value: 50000", "OK"},
        HandlerCase{"VddLevelFromEdit",
                    {{"EditVDD", "9000"}},
                    {},
                    "CheckVDD",
                    "Returned value: 30002",
                    "VDD ON: Wrong VDD level selected"},
        HandlerCase{"ReadVdd", {}, {"CheckVDD"}, "ButtonCheckVDD", "Returned value: 70021", "VDD: 3.3 V"},
        HandlerCase{"ReadVddOfEdit",
                    {{"EditVDD", "5000"}},
                    {"CheckVDD"},
                    "ButtonCheckVDD",
                    "Returned value: 70032",
                    "VDD: 5.0 V"},
        HandlerCase{"VppOn", {}, {}, "CheckVPP", "Returned value: 80000", "VPP ON: OK"},
        HandlerCase{"VppLevelFromEdit",
                    {{"EditVPP", "3000"}},
                    {},
                    "CheckVPP",
                    "Returned value: 80002",
                    "VPP ON: Wrong level"},
        HandlerCase{"VppOff", {}, {"CheckVPP"}, "CheckVPP", "Returned value: 50000", "OK"},
        HandlerCase{"Led", {}, {}, "CheckLED", "Returned value: 50000", "OK"},
        HandlerCase{"PullUpL", {}, {}, "CheckPullUp_L", "Returned value: 50000", "OK"},
        HandlerCase{"SetPins", {}, {}, "ButtonSetPins", "Returned value: 50000", "OK"},
        HandlerCase{"ShiftSpeed", {}, {}, "ButtonSetShiftSpeed", "Returned value: 50000", "OK"},
        HandlerCase{"ShiftSpeedFromEdit",
                    {{"EditShiftSpeed", "16"}},
                    {},
                    "ButtonSetShiftSpeed",
                    "Returned value: 50002",
                    "Wrong input data"},
        HandlerCase{"ShiftByte", {}, {}, "ButtonShiftByte", "Returned value: 50000", "OK"},
        HandlerCase{"ShiftByteModeFromEdit",
                    {{"EditCount", "4"}},
                    {},
                    "ButtonShiftByte",
                    "Returned value: 50002",
                    "Wrong input data"},
        HandlerCase{"ShiftByteDataFromEdit",
                    {{"EditShift", "256"}},
                    {},
                    "ButtonShiftByteOutIn",
                    "Returned value: 50002",
                    "Wrong input data"},
        HandlerCase{"ShiftBytes", {}, {}, "ButtonShiftBytes", "Returned value: 50000", "OK"},
        HandlerCase{
            "AnalyserStopWhenIdle", {}, {}, "ButtonAnStop", "Returned value: 50003", "Analyzer not running"},
        HandlerCase{"AnalyserStart", {}, {}, "ButtonAnI2C", "Returned value: 50000", "OK"},
        HandlerCase{"AnalyserStop", {}, {"ButtonAnI2C"}, "ButtonAnStop", "Returned value: 50000", "OK"}),
    CaseName);

class PanelAnswerTest : public PanelTest {};

TEST_F(PanelAnswerTest, EmptyQueueShowsNoValueAndNoTranslation) {
    PanelBench bench(oneEepromBox);
    OpenForm();
    // Until something is fetched, the label shows its own name. This proves that the empty
    // translation checked next was written by the fetch and was not there from the start.
    EXPECT_EQ(Text("LabelTranslation"), "LabelTranslation");
    EXPECT_EQ(FetchAnswer(), std::make_pair(std::string("Returned value: "), std::string()));
}

TEST_F(PanelAnswerTest, ShiftInAnswersCarryTheByteRead) {
    PanelBench bench(oneEepromBox);
    OpenForm();
    Click("ButtonOpen");
    FetchAnswer();
    for (const char* control : {"ButtonShiftByteIn", "ButtonShiftByteOutIn"}) {
        SCOPED_TRACE(control);
        Click(control);
        const auto [returned, translation] = FetchAnswer();
        // The byte read is left open, so only the fixed part is compared: 16 characters of
        // "Returned value: " plus the leading 6 that marks the answer. The translation is likewise
        // cut after "0x".
        EXPECT_EQ(returned.substr(0, 17), "Returned value: 6");
        EXPECT_EQ(translation.substr(0, 16), "ShiftByte in: 0x");
    }
}

TEST_F(PanelAnswerTest, FatalStateAnswersUntilClearError) {
    // A supply current of 200 mA makes switching VDD on end in an overcurrent, which puts the box
    // into its fatal state.
    PanelBench bench(BoxSection("00A1B2", "24LC02", "supply_current_ma = 200"));
    OpenForm();
    Click("ButtonOpen");
    FetchAnswer();
    Click("CheckVDD");
    EXPECT_EQ(FetchAnswer().second, "VDD ON: Overcurrent");
    Click("ButtonGetPins");
    // In the fatal state a pin query is answered with the error 0001 instead of pin levels.
    EXPECT_EQ(FetchAnswer(),
              std::make_pair(std::string("Returned value: 0001"), std::string("Overcurrent on VDD")));
    Click("ButtonClearError");  // no answer of its own
    // The empty fetch shows both that clearing queued nothing and that no earlier error is left to
    // be confused with the next pin answer.
    EXPECT_EQ(FetchAnswer().first, "Returned value: ");
    Click("ButtonGetPins");
    EXPECT_EQ(FetchAnswer().second.substr(0, 6), "Pins: ");
}

// Sets D and T to opposite levels, reads them back, then swaps them. A pin stuck at one level, or
// two pins mixed up, would pass one half but not both.
TEST_F(PanelAnswerTest, SetPinsDrivesTheChosenLevels) {
    PanelBench bench(BoxSection("00A1B2", "none"));
    OpenForm();
    Click("ButtonOpen");
    FetchAnswer();
    Find<wxChoice>("ComboD")->SetSelection(1);  // D - Low
    Find<wxChoice>("ComboT")->SetSelection(2);  // T - High
    Click("ButtonSetPins");
    EXPECT_EQ(FetchAnswer().second, "OK");
    Click("ButtonGetPins");
    const std::string pins = FetchAnswer().second;
    EXPECT_NE(pins.find("D=0"), std::string::npos) << pins;
    EXPECT_NE(pins.find("T=1"), std::string::npos) << pins;
    Find<wxChoice>("ComboD")->SetSelection(2);
    Find<wxChoice>("ComboT")->SetSelection(1);
    Click("ButtonSetPins");
    FetchAnswer();
    Click("ButtonGetPins");
    const std::string swapped = FetchAnswer().second;
    EXPECT_NE(swapped.find("D=1"), std::string::npos) << swapped;
    EXPECT_NE(swapped.find("T=0"), std::string::npos) << swapped;
}

// The other tests hand events straight to the control. Here the simulated pointer goes through the
// window system, so position, visibility and event delivery count as well.
TEST_F(PanelAnswerTest, MouseClicksReachTheHandlers) {
    PanelBench bench(oneEepromBox);
    OpenForm();
    wxUIActionSimulator mouse;
    for (const char* button : {"ButtonOpen", "ButtonAGet"}) {
        wxWindow* control = Find<wxWindow>(button);
        // The offset from the top left corner puts the pointer inside the button. The pump after
        // it lets the move be processed before the click is sent.
        mouse.MouseMove(control->GetScreenRect().GetPosition() + wxPoint(20, 12));
        Pump(30);
        mouse.MouseClick();
        Pump(30);
    }
    // A changed label only shows that the second click arrived. The value compared next shows that
    // the first did too, since without ButtonOpen the queue would have been empty.
    ASSERT_TRUE(PumpUntil([this] { return Text("LabelAGet") != "LabelAGet"; }, 3000));
    EXPECT_EQ(Text("LabelAGet"), "Returned value: 10000");
    EXPECT_EQ(Text("LabelTranslation"), "Open: OK");
}

TEST_F(PanelAnswerTest, ProgrammerListWithTwoBoxes) {
    // Sections can simply be joined because BoxSection ends each with a line break. The list needs
    // no opened programmer.
    PanelBench bench(oneEepromBox + BoxSection("00C3D4", "M25P80"));
    OpenForm();
    Click("ButtonProgs");
    EXPECT_EQ(Text("LabelProgs"), "2, 00A1B2, 00C3D4");
}

TEST_F(PanelAnswerTest, ProgrammerListWithoutBoxes) {
    // The bench has no box section, so the list is a bare count without a separator.
    PanelBench bench("[bench]\n");
    OpenForm();
    Click("ButtonProgs");
    EXPECT_EQ(Text("LabelProgs"), "0");
}

// An error box that records what it said.
class ExpectErrorBox : public wxExpectModalBase<wxMessageDialog> {
  public:
    // Keeps references to the caller's variables, which must outlive this object.
    ExpectErrorBox(wxString& messageSeen, long& styleSeen) : message(messageSeen), style(styleSeen) {}

  protected:
    // Stands in for showing the dialog: the returned wxID_OK becomes the result of ShowModal and
    // nobody has to press a button. The method is const, so what it saw can leave only through the
    // references.
    int OnInvoked(wxMessageDialog* dialog) const override {
        message = dialog->GetMessage();
        style = dialog->GetMessageDialogStyle();
        return wxID_OK;
    }

  private:
    wxString& message;
    long& style;
};

// An edit field, a text that does not convert, and a control whose handler reads that field.
struct BadEditCase {
    const char* edit;
    const char* text;
    const char* control;
};

void PrintTo(const BadEditCase& c, std::ostream* os) {
    *os << c.edit << " '" << c.text << "' " << c.control;
}

class PanelBadEditTest : public PanelTest, public testing::WithParamInterface<BadEditCase> {
  protected:
    PanelBench bench{oneEepromBox};
};

TEST_P(PanelBadEditTest, ShowsConversionErrorAndCallsNothing) {
    const BadEditCase& c = GetParam();
    OpenForm();
    Click("ButtonOpen");
    FetchAnswer();
    Find<wxTextCtrl>(c.edit)->ChangeValue(c.text);
    wxString message;
    long style = 0;
    // The hook is active only while the click runs, and the test fails if no message dialog
    // appears in that time.
    wxTEST_DIALOG(Click(c.control), ExpectErrorBox(message, style));
    EXPECT_EQ(message, wxString::Format("'%s' is not a valid integer value.", c.text));
    EXPECT_TRUE(style & wxICON_ERROR);
    EXPECT_TRUE(style & wxOK);
    // An empty queue is the evidence that the handler gave up before sending a command, as the
    // opening answer was already fetched.
    EXPECT_EQ(FetchAnswer().first, "Returned value: ");
    // A supply check box goes back off: nothing was switched on.
    if (auto* check = dynamic_cast<wxCheckBox*>(Find<wxWindow>(c.control))) {
        // Click has ticked the box before the handler runs, so the handler itself must untick it
        // after the failed conversion.
        EXPECT_FALSE(check->GetValue());
    }
}

// The texts cover letters, an empty field, trailing characters and a fraction. 4294967296 is 2^32:
// all digits, yet too large for 32 bits, so it must be refused and not wrap round to 0.
INSTANTIATE_TEST_SUITE_P(Edits, PanelBadEditTest,
                         testing::Values(BadEditCase{"EditVDD", "abc", "CheckVDD"},
                                         BadEditCase{"EditVPP", "", "CheckVPP"},
                                         BadEditCase{"EditShiftSpeed", "12x", "ButtonSetShiftSpeed"},
                                         BadEditCase{"EditShift", "ninety", "ButtonShiftByte"},
                                         BadEditCase{"EditCount", "2.5", "ButtonShiftByte"},
                                         BadEditCase{"EditShift", "4294967296", "ButtonShiftByteOutIn"}));

}  // namespace
