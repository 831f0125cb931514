// The form as tabled: every control with its kind, parent, place, size and text,
// the lists, the caption, client size, font and colour; and a screenshot.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "PanelFixture.h"
#include "WxTestHarness.h"

namespace {

// The kinds are the form's terms, which HasKind maps to wx classes; a new kind needs a case there,
// and one in TextOf if its text is not its label.
enum class Kind { Button, CheckBox, Edit, Label, Panel, List };

// Places are relative to the parent, as GetPosition reports them: EditShift at 8, 10 in Panel2 at
// 344, 8 lies at 352, 18 on the client area. The text is a caption, an edit's value or a list's
// selected item, depending on the kind.
struct ControlRow {
    const char* name;
    const char* parent;  // nullptr: the form's client area
    Kind kind;
    int left, top, width, height;
    const char* text;
};

// The names are the window names by which the tests look the controls up, and need not equal the
// caption: ButtonClearError shows "ClearError". The screenshot test repeats ButtonOpen's rectangle
// as plain numbers, so moving that row means changing it there too.
const ControlRow formTable[] = {
    {"ButtonProgs", nullptr, Kind::Button, 55, 8, 75, 25, "ButtonProgs"},
    {"LabelProgs", nullptr, Kind::Label, 136, 2, 62, 16, "LabelProgs"},
    {"EditVDD", nullptr, Kind::Edit, 136, 24, 89, 24, "3300"},
    {"CheckVDD", nullptr, Kind::CheckBox, 231, 28, 90, 17, "CheckVDD"},
    {"ButtonOpen", nullptr, Kind::Button, 24, 42, 75, 25, "ButtonOpen"},
    {"EditVPP", nullptr, Kind::Edit, 136, 64, 89, 24, "9000"},
    {"CheckVPP", nullptr, Kind::CheckBox, 231, 68, 97, 17, "CheckVPP"},
    {"ButtonClose", nullptr, Kind::Button, 24, 73, 75, 25, "ButtonClose"},
    {"ButtonClearError", nullptr, Kind::Button, 24, 104, 75, 25, "ClearError"},
    {"ButtonCheckGoButton", nullptr, Kind::Button, 135, 104, 90, 25, "ReadButton"},
    {"ButtonCheckVDD", nullptr, Kind::Button, 231, 104, 90, 25, "ReadVDD"},
    {"CheckLED", nullptr, Kind::CheckBox, 24, 146, 97, 17, "CheckLED"},
    {"ButtonI2C", nullptr, Kind::Button, 165, 156, 75, 25, "ReadI2C"},
    {"Button1", nullptr, Kind::Button, 246, 156, 75, 25, "ReadFlash"},
    {"Button1Wire", nullptr, Kind::Button, 246, 187, 75, 25, "1Wire"},
    {"CheckPullUp_L", nullptr, Kind::CheckBox, 24, 191, 182, 17, "SetPullUp_L"},
    {"ButtonAGet", nullptr, Kind::Button, 31, 242, 75, 25, "ButtonAGet"},
    {"LabelAGet", nullptr, Kind::Label, 112, 241, 57, 16, "LabelAGet"},
    {"LabelTranslation", nullptr, Kind::Label, 112, 263, 94, 16, "LabelTranslation"},
    {"ButtonGetPins", nullptr, Kind::Button, 439, 273, 75, 25, "GetPins"},
    {"ButtonAnI2C", nullptr, Kind::Button, 24, 312, 89, 25, "ButtonAnI2C"},
    {"ButtonAnStop", nullptr, Kind::Button, 24, 343, 89, 25, "ButtonAnStop"},
    {"Panel2", nullptr, Kind::Panel, 344, 8, 161, 218, ""},
    {"EditShift", "Panel2", Kind::Edit, 8, 10, 42, 24, "90"},
    {"Label1", "Panel2", Kind::Label, 56, 13, 60, 16, "Data (dec)"},
    {"EditCount", "Panel2", Kind::Edit, 8, 40, 42, 24, "2"},
    {"Label2", "Panel2", Kind::Label, 56, 43, 31, 16, "Mode"},
    {"ButtonShiftByte", "Panel2", Kind::Button, 56, 65, 91, 25, "ShiftByte"},
    {"ButtonShiftByteOutIn", "Panel2", Kind::Button, 56, 96, 91, 25, "ShiftByteOutIn"},
    {"ButtonShiftByteIn", "Panel2", Kind::Button, 56, 127, 89, 25, "ShiftByteIn"},
    {"EditShiftSpeed", "Panel2", Kind::Edit, 8, 158, 42, 24, "12"},
    {"ButtonSetShiftSpeed", "Panel2", Kind::Button, 56, 158, 89, 25, "SetShiftSpeed"},
    {"ButtonShiftBytes", "Panel2", Kind::Button, 56, 188, 89, 25, "ShiftBytes"},
    {"Panel1", nullptr, Kind::Panel, 520, 9, 122, 289, ""},
    {"ComboD", "Panel1", Kind::List, 16, 13, 89, 24, "D - HiZ"},
    {"ComboC", "Panel1", Kind::List, 16, 43, 89, 24, "C - HiZ"},
    {"ComboI", "Panel1", Kind::List, 16, 73, 89, 24, "I - HiZ"},
    {"ComboL", "Panel1", Kind::List, 16, 103, 89, 24, "L - HiZ"},
    {"ComboP", "Panel1", Kind::List, 16, 133, 89, 24, "P - HiZ"},
    {"ComboR", "Panel1", Kind::List, 16, 163, 89, 24, "R - HiZ"},
    {"ComboS", "Panel1", Kind::List, 16, 193, 89, 24, "S - HiZ"},
    {"ComboT", "Panel1", Kind::List, 16, 223, 89, 24, "T - HiZ"},
    {"ButtonSetPins", "Panel1", Kind::Button, 24, 253, 75, 25, "SetPins"},
};

// The dynamic casts test the real class of the window, and a null window has no kind. Classes
// derived from the wx class count as well.
bool HasKind(wxWindow* window, Kind kind) {
    switch (kind) {
        case Kind::Button:
            return dynamic_cast<wxButton*>(window) != nullptr;
        case Kind::CheckBox:
            return dynamic_cast<wxCheckBox*>(window) != nullptr;
        case Kind::Edit: {
            auto* edit = dynamic_cast<wxTextCtrl*>(window);
            // Being a text control is not enough: a multi-line or read-only field does not pass as
            // an edit.
            return edit && edit->IsSingleLine() && edit->IsEditable();
        }
        case Kind::Label:
            return dynamic_cast<wxStaticText*>(window) != nullptr;
        case Kind::Panel:
            return dynamic_cast<wxPanel*>(window) != nullptr;
        case Kind::List:
            return dynamic_cast<wxChoice*>(window) != nullptr;
    }
    return false;
}

// The casts are unchecked, so the window must really be of the given kind.
wxString TextOf(wxWindow* window, Kind kind) {
    switch (kind) {
        case Kind::Edit:
            return static_cast<wxTextCtrl*>(window)->GetValue();
        case Kind::List:
            return static_cast<wxChoice*>(window)->GetStringSelection();
        case Kind::Panel:
            // A panel has no text to compare, which matches the empty texts of Panel1 and Panel2
            // in the table.
            return wxString();
        default:
            return window->GetLabel();
    }
}

class PanelFormTest : public PanelTest {
  protected:
    // Every test of this fixture starts with the form already open.
    void SetUp() override { OpenForm(); }
};

TEST_F(PanelFormTest, EveryControlAsTabled) {
    wxWindow* clientArea = nullptr;
    for (const ControlRow& row : formTable) {
        // The trace adds the control's name to failures in this pass, which would otherwise look
        // alike for all rows.
        SCOPED_TRACE(row.name);
        wxWindow* control = Find<wxWindow>(row.name);
        // This one is fatal because the lines below dereference the control; the other checks in
        // the loop let the remaining rows run.
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(HasKind(control, row.kind));
        EXPECT_TRUE(control->IsShown());
        if (row.parent) {
            // A nested control is tied to its panel by window name, so the panel must carry the
            // name given in the table.
            EXPECT_EQ(control->GetParent()->GetName(), row.parent);
        } else {
            // Every top control lies on the one client panel, which fills the client area.
            if (!clientArea) clientArea = control->GetParent();
            // The first row without a parent, ButtonProgs, sets the reference, and later ones must
            // share its parent. What that parent itself has to be is checked after the loop.
            EXPECT_EQ(control->GetParent(), clientArea);
        }
        EXPECT_EQ(control->GetPosition(), wxPoint(row.left, row.top));
        EXPECT_EQ(control->GetSize(), wxSize(row.width, row.height));
        EXPECT_EQ(TextOf(control, row.kind), row.text);
    }
    // Stays null if no row lies directly on the client area, and the checks below would then have
    // nothing to look at.
    ASSERT_NE(clientArea, nullptr);
    EXPECT_EQ(clientArea->GetParent(), form);
    EXPECT_EQ(clientArea->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(clientArea->GetSize(), form->GetClientSize());
}

TEST_F(PanelFormTest, ListsHoldThreeItemsEachWithTheFirstSelected) {
    const char* letters[] = {"D", "C", "I", "L", "P", "R", "S", "T"};
    for (const char* letter : letters) {
        SCOPED_TRACE(letter);
        auto* list = Find<wxChoice>(wxString("Combo") + letter);
        ASSERT_NE(list, nullptr);
        // Fatal, since the items 0 to 2 are read by index below.
        ASSERT_EQ(list->GetCount(), 3u);
        EXPECT_EQ(list->GetSelection(), 0);
        // The third item of the C list ends in a space, unlike the other seven. The texts are
        // compared exactly, so trimming it on either side fails the test.
        const wxString high = std::string(letter) == "C" ? " - High " : " - High";
        EXPECT_EQ(list->GetString(0), wxString(letter) + " - HiZ");
        EXPECT_EQ(list->GetString(1), wxString(letter) + " - Low");
        EXPECT_EQ(list->GetString(2), wxString(letter) + high);
    }
    // Spelled out in full, so the odd trailing space is pinned without relying on the expression
    // in the loop.
    EXPECT_EQ(Find<wxChoice>("ComboC")->GetString(2), "C - High ");
}

TEST_F(PanelFormTest, CaptionClientSizeFontAndColour) {
    EXPECT_EQ(form->GetTitle(), "Form1");
    EXPECT_EQ(form->GetClientSize(), wxSize(650, 384));
    const wxFont font = Find<wxWindow>("ButtonOpen")->GetFont();
    // The height is compared in pixels, which unlike a point size does not depend on the screen's
    // resolution.
    EXPECT_EQ(font.GetPixelSize().GetHeight(), 13);
    const wxString face = font.GetFaceName();
    // Any one of three faces will do, as not every machine has the same fonts installed.
    EXPECT_TRUE(face == "Tahoma" || face == "Verdana" || face == "DejaVu Sans") << face.ToStdString();
    // The button's parent is the client panel, whose background is what shows between the
    // controls.
    EXPECT_EQ(Find<wxWindow>("ButtonOpen")->GetParent()->GetBackgroundColour(),
              wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    for (const char* check : {"CheckVDD", "CheckVPP", "CheckLED", "CheckPullUp_L"})
        EXPECT_FALSE(Find<wxCheckBox>(check)->GetValue()) << check;
}

// Saves the client area as bexil_dll_example.png in the tests' output folder,
// for a person to compare with the table.
TEST_F(PanelFormTest, Screenshot) {
    // The picture is read from the screen, so a window lying over the form would appear in it.
    form->Raise();
    wxWindow* clientArea = Find<wxWindow>("ButtonOpen")->GetParent();
    // The picture shows the form, not an empty screen: the face colour at a free
    // spot, something else inside a button's caption.
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const auto colour = [](const wxImage& image, int x, int y) {
        // Outside the picture the result is an invalid colour, which does not equal the face
        // colour. A picture too small to hold the free spot therefore fails the check there.
        if (x >= image.GetWidth() || y >= image.GetHeight()) return wxColour();
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    const auto buttonDrawn = [&](const wxImage& image) {
        // The ranges are ButtonOpen's rectangle from the table: x from 24 to 24 + 75, y from 42 to
        // 42 + 25, ends excluded. One pixel that differs from the face colour is enough.
        for (int x = 24; x < 99; ++x)
            for (int y = 42; y < 67; ++y)
                if (colour(image, x, y) != face) return true;
        return false;
    };
    wxImage image;
    // Drawing takes an unknown time, so pictures are taken until one passes, for at most 20
    // seconds. The result is not used: the last picture stays in image and is judged below.
    PumpUntil(
        [&] {
            image = ScreenImage(wxRect(clientArea->GetScreenPosition(), clientArea->GetSize()));
            // The point 300, 370 is free: it lies below ButtonAnStop, which ends at 368, and above
            // the client area's lower edge at 384. Both conditions are needed, as a blank
            // face-coloured area would pass the first alone.
            return colour(image, 300, 370) == face && buttonDrawn(image);
        },
        20000);
    // wx keeps one handler list per process and owns what is added, so the handler is added only
    // if none is there yet.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    const wxString path = wxString(BEXIL_BUILD_DIR) + "/tests/screenshots/bexil_dll_example.png";
    // With the full flag missing parent folders are created too, and a folder that already exists
    // is no error.
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
    // Checked only after saving, so that a picture that fails is on disk to look at.
    EXPECT_EQ(colour(image, 300, 370), face);
    EXPECT_TRUE(buttonDrawn(image));
}

}  // namespace
