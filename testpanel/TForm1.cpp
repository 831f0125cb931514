/*
 * Builds the test panel's window in code, with pixel positions instead of sizers. The constructor
 * sets the font, creates one client panel, fills it and its two bevelled group panels with
 * controls, and finally sizes the frame to fit. The event table ties control ids to handler
 * methods. TranslateAnswer and ReadEdit are shared helpers that connect the controls to the answer
 * texts and the integer parser.
 */
#include "TForm1.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fontenum.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AnswerText.h"
#include "BevelPanel.h"
#include "DecimalInteger.h"

// The buttons and check boxes sit inside nested panels, yet the frame can handle them because
// wxWidgets passes command events up through the parent windows. An entry works only if the
// control was created with the same id.
wxBEGIN_EVENT_TABLE(TForm1, wxFrame)
    EVT_BUTTON(idButtonProgs, TForm1::ButtonProgsClick)
    EVT_BUTTON(idButtonOpen, TForm1::ButtonOpenClick)
    EVT_BUTTON(idButtonClose, TForm1::ButtonCloseClick)
    EVT_BUTTON(idButtonClearError, TForm1::ButtonClearErrorClick)
    EVT_BUTTON(idButtonGetPins, TForm1::ButtonGetPinsClick)
    EVT_BUTTON(idButtonCheckGoButton, TForm1::ButtonCheckGoButtonClick)
    EVT_BUTTON(idButtonCheckVDD, TForm1::ButtonCheckVDDClick)
    EVT_BUTTON(idButtonAnI2C, TForm1::ButtonAnI2CClick)
    EVT_BUTTON(idButtonAnStop, TForm1::ButtonAnStopClick)
    EVT_CHECKBOX(idCheckVDD, TForm1::CheckVDDClick)
    EVT_CHECKBOX(idCheckVPP, TForm1::CheckVPPClick)
    EVT_CHECKBOX(idCheckLED, TForm1::CheckLEDClick)
    EVT_CHECKBOX(idCheckPullUp_L, TForm1::CheckPullUp_LClick)
    EVT_BUTTON(idButtonSetPins, TForm1::ButtonSetPinsClick)
    EVT_BUTTON(idButtonSetShiftSpeed, TForm1::ButtonSetShiftSpeedClick)
    EVT_BUTTON(idButtonShiftByte, TForm1::ButtonShiftByteClick)
    EVT_BUTTON(idButtonShiftByteOutIn, TForm1::ButtonShiftByteOutInClick)
    EVT_BUTTON(idButtonShiftByteIn, TForm1::ButtonShiftByteInClick)
    EVT_BUTTON(idButtonShiftBytes, TForm1::ButtonShiftBytesClick)
    EVT_BUTTON(idButtonAGet, TForm1::ButtonAGetClick)
    EVT_BUTTON(idButtonI2C, TForm1::ButtonI2CClick)
    EVT_BUTTON(idButton1, TForm1::Button1Click)
    EVT_BUTTON(idButton1Wire, TForm1::Button1WireClick)
wxEND_EVENT_TABLE()

namespace {
// The font height is in pixels, like the control positions, so that captions keep their proportion
// to the fixed boxes around them.
constexpr int formFontPixelHeight = 13;
constexpr int formClientWidth = 650;
constexpr int formClientHeight = 384;

// Tahoma where the system has it, else the nearest humanist sans faces.
wxString FormFaceName() {
    // The first installed face wins, so the order is the order of preference. An empty result
    // tells ApplyFormFont to ask for a font family instead.
    for (const char* face : {"Tahoma", "Verdana", "DejaVu Sans"}) {
        if (wxFontEnumerator::IsValidFacename(face)) return face;
    }
    return wxString();
}

// Bounds in pixels relative to the parent window. It stays a plain aggregate so that the calls
// below can pass {left, top, width, height} directly.
struct Place {
    int left, top, width, height;
    wxPoint Position() const { return wxPoint(left, top); }
    wxSize Size() const { return wxSize(width, height); }
};

// The parent window owns the new control and destroys it, so the returned pointer must not be
// deleted. The name is the window's internal name, while the caption is what the user sees:
// Button1 shows "ReadFlash".
wxButton* MakeButton(wxWindow* parent, int id, const char* name, Place place, const char* caption) {
    return new wxButton(parent, id, caption, place.Position(), place.Size(), 0, wxDefaultValidator, name);
}

wxCheckBox* MakeCheckBox(wxWindow* parent, int id, const char* name, Place place, const char* caption) {
    return new wxCheckBox(parent, id, caption, place.Position(), place.Size(), 0, wxDefaultValidator, name);
}

// Edit fields take wxID_ANY because the event table has no entry for them; their text is read on
// demand.
wxTextCtrl* MakeEdit(wxWindow* parent, const char* name, Place place, const char* text) {
    return new wxTextCtrl(parent, wxID_ANY, text, place.Position(), place.Size(), 0, wxDefaultValidator,
                          name);
}

wxStaticText* MakeLabel(wxWindow* parent, const char* name, Place place, const char* caption) {
    return new wxStaticText(parent, wxID_ANY, caption, place.Position(), place.Size(), 0, name);
}

}  // namespace

// The order counts: the font must be set before any child exists, and the client panel must exist
// before the controls that name it as parent.
TForm1::TForm1()
    : wxFrame(nullptr, wxID_ANY, "Form1", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "Form1") {
    ApplyFormFont();
    // A panel between frame and controls provides keyboard tab traversal and a dialog-like
    // background. As the frame's only child it is stretched to fill the client area.
    client = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(formClientWidth, formClientHeight),
                         wxTAB_TRAVERSAL | wxBORDER_NONE, "Form1Client");
    client->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    CreateFormControls();
    CreatePanel2Controls();
    CreatePanel1Controls();
    // Sets the inner size, so that title bar and borders come on top of it and do not cut into the
    // layout.
    SetClientSize(formClientWidth, formClientHeight);
}

void TForm1::ApplyFormFont() {
    // A width of zero leaves the character width to the font; only the height is fixed.
    wxFontInfo info(wxSize(0, formFontPixelHeight));
    const wxString face = FormFaceName();
    if (face.empty()) {
        info.Family(wxFONTFAMILY_SWISS);
    } else {
        info.FaceName(face);
    }
    // Set on the frame before the controls exist, so that all of them inherit it.
    SetFont(wxFont(info));
}

// Creates the controls that lie directly on the client panel. Creation order is also the tab
// order, so moving a line changes how the keyboard steps through the form.
void TForm1::CreateFormControls() {
    ButtonProgs = MakeButton(client, idButtonProgs, "ButtonProgs", {55, 8, 75, 25}, "ButtonProgs");
    LabelProgs = MakeLabel(client, "LabelProgs", {136, 2, 62, 16}, "LabelProgs");
    // The edit fields start with usable numbers, as ReadEdit refuses an empty field.
    EditVDD = MakeEdit(client, "EditVDD", {136, 24, 89, 24}, "3300");
    CheckVDD = MakeCheckBox(client, idCheckVDD, "CheckVDD", {231, 28, 90, 17}, "CheckVDD");
    ButtonOpen = MakeButton(client, idButtonOpen, "ButtonOpen", {24, 42, 75, 25}, "ButtonOpen");
    EditVPP = MakeEdit(client, "EditVPP", {136, 64, 89, 24}, "9000");
    CheckVPP = MakeCheckBox(client, idCheckVPP, "CheckVPP", {231, 68, 97, 17}, "CheckVPP");
    ButtonClose = MakeButton(client, idButtonClose, "ButtonClose", {24, 73, 75, 25}, "ButtonClose");
    ButtonClearError =
        MakeButton(client, idButtonClearError, "ButtonClearError", {24, 104, 75, 25}, "ClearError");
    ButtonCheckGoButton =
        MakeButton(client, idButtonCheckGoButton, "ButtonCheckGoButton", {135, 104, 90, 25}, "ReadButton");
    ButtonCheckVDD = MakeButton(client, idButtonCheckVDD, "ButtonCheckVDD", {231, 104, 90, 25}, "ReadVDD");
    CheckLED = MakeCheckBox(client, idCheckLED, "CheckLED", {24, 146, 97, 17}, "CheckLED");
    ButtonI2C = MakeButton(client, idButtonI2C, "ButtonI2C", {165, 156, 75, 25}, "ReadI2C");
    Button1 = MakeButton(client, idButton1, "Button1", {246, 156, 75, 25}, "ReadFlash");
    Button1Wire = MakeButton(client, idButton1Wire, "Button1Wire", {246, 187, 75, 25}, "1Wire");
    CheckPullUp_L = MakeCheckBox(client, idCheckPullUp_L, "CheckPullUp_L", {24, 191, 182, 17}, "SetPullUp_L");
    ButtonAGet = MakeButton(client, idButtonAGet, "ButtonAGet", {31, 242, 75, 25}, "ButtonAGet");
    LabelAGet = MakeLabel(client, "LabelAGet", {112, 241, 57, 16}, "LabelAGet");
    LabelTranslation = MakeLabel(client, "LabelTranslation", {112, 263, 94, 16}, "LabelTranslation");
    ButtonGetPins = MakeButton(client, idButtonGetPins, "ButtonGetPins", {439, 273, 75, 25}, "GetPins");
    ButtonAnI2C = MakeButton(client, idButtonAnI2C, "ButtonAnI2C", {24, 312, 89, 25}, "ButtonAnI2C");
    ButtonAnStop = MakeButton(client, idButtonAnStop, "ButtonAnStop", {24, 343, 89, 25}, "ButtonAnStop");
}

// Positions here count from the corner of Panel2, not of the form: EditShift at 8, 10 appears at
// 352, 18 on the client panel.
void TForm1::CreatePanel2Controls() {
    Panel2 = new BevelPanel(client, "Panel2", wxPoint(344, 8), wxSize(161, 218));
    EditShift = MakeEdit(Panel2, "EditShift", {8, 10, 42, 24}, "90");
    Label1 = MakeLabel(Panel2, "Label1", {56, 13, 60, 16}, "Data (dec)");
    EditCount = MakeEdit(Panel2, "EditCount", {8, 40, 42, 24}, "2");
    Label2 = MakeLabel(Panel2, "Label2", {56, 43, 31, 16}, "Mode");
    ButtonShiftByte = MakeButton(Panel2, idButtonShiftByte, "ButtonShiftByte", {56, 65, 91, 25}, "ShiftByte");
    ButtonShiftByteOutIn = MakeButton(Panel2, idButtonShiftByteOutIn, "ButtonShiftByteOutIn",
                                      {56, 96, 91, 25}, "ShiftByteOutIn");
    ButtonShiftByteIn =
        MakeButton(Panel2, idButtonShiftByteIn, "ButtonShiftByteIn", {56, 127, 89, 25}, "ShiftByteIn");
    EditShiftSpeed = MakeEdit(Panel2, "EditShiftSpeed", {8, 158, 42, 24}, "12");
    ButtonSetShiftSpeed =
        MakeButton(Panel2, idButtonSetShiftSpeed, "ButtonSetShiftSpeed", {56, 158, 89, 25}, "SetShiftSpeed");
    ButtonShiftBytes =
        MakeButton(Panel2, idButtonShiftBytes, "ButtonShiftBytes", {56, 188, 89, 25}, "ShiftBytes");
}

// Creates one list for each pin and the button beneath them. The lists are kept in an array
// indexed by pin, in the same order that PinWord expects.
void TForm1::CreatePanel1Controls() {
    Panel1 = new BevelPanel(client, "Panel1", wxPoint(520, 9), wxSize(122, 289));
    // One element more than there are pins, for the string's terminating zero.
    static const char pinLetters[pinCount + 1] = "DCILPRST";
    for (int pin = 0; pin < pinCount; ++pin) {
        const wxString letter(pinLetters[pin]);
        // The item order is part of the encoding: PinWord adds one to the position, so HiZ, Low
        // and High become codes 1, 2 and 3. Reordering the items would drive the pins wrongly.
        wxArrayString items;
        items.Add(letter + " - HiZ");
        items.Add(letter + " - Low");
        // The C list's last item has always carried a trailing space.
        items.Add(letter + (pin == 1 ? " - High " : " - High"));
        // Rows are 30 pixels apart: the first list is at 13 and the eighth at 223, just above the
        // button at 253. The window names run from ComboD to ComboT.
        pinCombos[pin] = new wxChoice(Panel1, wxID_ANY, wxPoint(16, 13 + 30 * pin), wxSize(89, 24), items, 0,
                                      wxDefaultValidator, "Combo" + letter);
        // A new list has no selection; choosing the first item starts each pin at high impedance.
        pinCombos[pin]->SetSelection(0);
    }
    ButtonSetPins = MakeButton(Panel1, idButtonSetPins, "ButtonSetPins", {24, 253, 75, 25}, "SetPins");
}

// A word without a text clears the label, so that no earlier translation stays beside a newer
// answer.
void TForm1::TranslateAnswer(uint32_t word) {
    LabelTranslation->SetLabel(AnswerText(word));
}

// Reads a field as a decimal integer. On bad input it shows a modal message quoting the text as
// typed, returns false and leaves value untouched, so the caller must test the result before using
// it. Only the 32-bit range is checked here, not what a command accepts.
bool TForm1::ReadEdit(wxTextCtrl* edit, int32_t& value) {
    const wxString text = edit->GetValue();
    const std::optional<int32_t> parsed = ParseDecimalInt32(text);
    if (!parsed) {
        wxMessageBox(NotAnIntegerMessage(text), "Error", wxOK | wxICON_ERROR, this);
        return false;
    }
    value = *parsed;
    return true;
}
