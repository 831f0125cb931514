// The three read procedures against each chip's bench: a good chip, no box
// opened, no chip, and a box that goes away during the transfer.
#include <wx/button.h>
#include <wx/evtloop.h>

#include <cstdlib>

#include "PanelFixture.h"
#include "WxTestHarness.h"

namespace {

struct ProcedureCase {
    const char* caseName;
    const char* chip;
    const char* keys;    // further bench keys of the box
    bool powered;        // ButtonOpen and CheckVDD before the procedure, answers left waiting
    const char* button;  // the procedure
    const char* label;   // where it reports
    const char* text;
    bool answersOnAfter;  // the GPIO answer mode once the procedure has ended
};

void PrintTo(const ProcedureCase& c, std::ostream* os) {
    *os << c.caseName;
}

std::string CaseName(const testing::TestParamInfo<ProcedureCase>& test) {
    return test.param.caseName;
}

// The first bytes of the chips' images.
const std::vector<uint8_t> eepromStart = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
const std::vector<uint8_t> flashStart = {0x03, 0x00, 0x01, 0x80, 0xFF, 0x12, 0xA5, 0x5A};

std::string BenchFor(const ProcedureCase& c, BenchFolder& bench) {
    std::string keys = c.keys;
    const std::string chip = c.chip;
    if (chip == "24LC02") {
        bench.WriteImage("chip.bin", ImageStartingWith(256, eepromStart));
        keys += "\nimage = chip.bin";
    } else if (chip == "M25P80") {
        bench.WriteImage("chip.bin", ImageStartingWith(0x100000, flashStart));
        keys += "\nimage = chip.bin";
    }
    return BoxSection("00A1B2", chip, keys);
}

class PanelProcedureTest : public PanelTest, public testing::WithParamInterface<ProcedureCase> {};

TEST_P(PanelProcedureTest, ShowsItsResult) {
    const ProcedureCase& c = GetParam();
    BenchFolder bench;
    bench.WriteBench(BenchFor(c, bench));
    OpenForm();
    if (c.powered) {
        Click("ButtonOpen");
        Click("CheckVDD");
    }
    Click(c.button);
    EXPECT_EQ(Text(c.label), c.text);
    EXPECT_TRUE(Find<wxButton>(c.button)->IsEnabled());
    EXPECT_TRUE(form->IsEnabled());

    if (!c.powered || std::string(c.keys).find("unplug_after") != std::string::npos) return;
    // Nothing of the procedure is left in the queue, and pin commands answer
    // again unless the procedure ended on its fatal exit.
    while (FetchAnswer().first != "Returned value: ") {
        ADD_FAILURE() << "answer left in the queue: " << Text("LabelAGet");
    }
    Click("ButtonSetPins");
    EXPECT_EQ(FetchAnswer().second, c.answersOnAfter ? "OK" : "");
}

INSTANTIATE_TEST_SUITE_P(
    ReadI2C, PanelProcedureTest,
    testing::Values(ProcedureCase{"I2CGoodChip", "24LC02", "", true, "ButtonI2C", "LabelTranslation",
                                  "12,34,56,78,9A,...", true},
                    ProcedureCase{"I2CNotOpened", "24LC02", "", false, "ButtonI2C", "LabelTranslation",
                                  "ReadI2C: Communication error", true},
                    ProcedureCase{"I2CNoChip", "none", "", true, "ButtonI2C", "LabelTranslation",
                                  "ReadI2C: Communication error", true},
                    ProcedureCase{"I2CBoxGoneDuringSetUp", "24LC02", "unplug_after = 4", true, "ButtonI2C",
                                  "LabelTranslation", "ReadI2C: HW Error", true},
                    ProcedureCase{"I2CBoxGoneDuringRead", "24LC02", "unplug_after = 40", true, "ButtonI2C",
                                  "LabelTranslation", "ReadI2C: HW Error", true}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(ReadFlash, PanelProcedureTest,
                         testing::Values(ProcedureCase{"FlashGoodChip", "M25P80", "", true, "Button1",
                                                       "LabelAGet", "03, 00, 01, 80, FF, 12, A5, ...", true},
                                         ProcedureCase{"FlashNotOpened", "M25P80", "", false, "Button1",
                                                       "LabelAGet", "Error: programmer not opened", true},
                                         ProcedureCase{"FlashNoChip", "none", "", true, "Button1",
                                                       "LabelAGet", "00, 00, 00, 00, 00, 00, 00, ...", true},
                                         ProcedureCase{"FlashBoxGoneDuringRead", "M25P80",
                                                       "unplug_after = 5000", true, "Button1", "LabelAGet",
                                                       "Read flash: HW Error", true}),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(
    Read1Wire, PanelProcedureTest,
    testing::Values(ProcedureCase{"OneWireRoomTemperature", "DS18B20", "temperature = 25.0625", true,
                                  "Button1Wire", "LabelAGet", "DS18B20, temperature: 25 degrees C", true},
                    ProcedureCase{"OneWireJustBelowZero", "DS18B20", "temperature = -0.5", true,
                                  "Button1Wire", "LabelAGet", "DS18B20, temperature: 0 degrees C", true},
                    ProcedureCase{"OneWireFrost", "DS18B20", "temperature = -10.125", true, "Button1Wire",
                                  "LabelAGet", "DS18B20, temperature: -10 degrees C", true},
                    ProcedureCase{"OneWireNotOpened", "DS18B20", "", false, "Button1Wire", "LabelAGet",
                                  "1Wire: ERROR, programmer not open.", true},
                    ProcedureCase{"OneWireNoChip", "none", "", true, "Button1Wire", "LabelAGet",
                                  "1Wire: ERROR, device not present.", true},
                    ProcedureCase{"OneWireBoxGoneBeforePresence", "DS18B20", "unplug_after = 3", true,
                                  "Button1Wire", "LabelAGet", "1Wire: Fatal error.", false},
                    ProcedureCase{"OneWireBoxGoneBeforeData", "DS18B20", "unplug_after = 5", true,
                                  "Button1Wire", "LabelAGet", "1Wire: Fatal error.", false}),
    CaseName);

}  // namespace

namespace {

class PanelProcedureSequenceTest : public PanelTest {};

// The flash read ends early with the answer mode off; after closing the gone
// box, the I2C set-up commands answer nothing. ReadI2C must still come back.
TEST_F(PanelProcedureSequenceTest, ReadI2CAfterAnAbortedFlashReadEndsInsteadOfWaitingForever) {
    BenchFolder bench;
    bench.WriteImage("chip.bin", ImageStartingWith(0x100000, flashStart));
    bench.WriteBench(BoxSection("00A1B2", "M25P80", "image = chip.bin\nunplug_after = 12"));
    OpenForm();
    Click("ButtonOpen");
    Click("CheckVDD");
    Click("Button1");
    ASSERT_EQ(Text("LabelAGet"), "Read flash: HW Error");
    Click("ButtonClose");
    // The user fetches what the gone box had still answered.
    for (int fetched = 0; fetched < 20 && FetchAnswer().first != "Returned value: "; ++fetched) {
    }
    ASSERT_EQ(Text("LabelAGet"), "Returned value: ");
    Click("ButtonI2C");
    EXPECT_EQ(Text("LabelTranslation"), "ReadI2C: Communication error");
    EXPECT_TRUE(Find<wxButton>("ButtonI2C")->IsEnabled());
}

// A click that comes while a procedure runs is dropped, not carried out once
// the window takes input again. Inside a running event loop, as in the
// program, xdotool clicks ButtonProgs and the procedure starts before anything
// reads that click: to the window it arrives during the procedure.
TEST_F(PanelProcedureSequenceTest, ClickWhileAProcedureRunsIsDropped) {
    BenchFolder bench;
    bench.WriteBench(BoxSection("00A1B2", "DS18B20"));
    OpenForm();
    Click("ButtonOpen");
    Click("CheckVDD");
    Pump(100);
    const wxPoint target = Find<wxWindow>("ButtonProgs")->GetScreenRect().GetPosition() + wxPoint(20, 12);
    const wxString click = wxString::Format("xdotool mousemove %d %d click 1", target.x, target.y);
    wxGUIEventLoop loop;
    form->CallAfter([&] {
        EXPECT_EQ(std::system(click.c_str()), 0);
        Click("Button1Wire");
        loop.ScheduleExit();
    });
    loop.Run();
    EXPECT_EQ(Text("LabelAGet"), "DS18B20, temperature: 25 degrees C");
    // A real click on another button comes after anything kept: once it has
    // been carried out, so would the kept click.
    const wxPoint other = Find<wxWindow>("ButtonAGet")->GetScreenRect().GetPosition() + wxPoint(20, 12);
    ASSERT_EQ(std::system(wxString::Format("xdotool mousemove %d %d click 1", other.x, other.y).c_str()), 0);
    ASSERT_TRUE(
        PumpUntil([this] { return Text("LabelAGet") != "DS18B20, temperature: 25 degrees C"; }, 20000))
        << "the click after the procedure did not arrive";
    EXPECT_EQ(Text("LabelProgs"), "LabelProgs") << "the click was carried out after the procedure";
    ASSERT_EQ(std::system(click.c_str()), 0);
    EXPECT_TRUE(PumpUntil([this] { return Text("LabelProgs") != "LabelProgs"; }, 3000))
        << "a click after the procedure works";
}

}  // namespace
