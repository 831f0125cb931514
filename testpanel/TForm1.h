// The test panel's window: one control per driver command, the answer fetch
// and its translation, and three complete read procedures.
#ifndef BEXIL_TESTPANEL_TFORM1_H
#define BEXIL_TESTPANEL_TFORM1_H

#include <array>
#include <cstdint>

#include <wx/frame.h>

#include "PanelBits.h"

// Most click handlers send one driver command and return, leaving the answer in the driver's
// queue. ButtonAGetClick takes one answer per click, shows it in LabelAGet and hands the word to
// TranslateAnswer. The three read procedures share that queue: each first discards up to 100
// waiting answers and then takes its own, so an answer not yet fetched is lost when one of them
// starts. ButtonProgsClick stands apart and fills LabelProgs without the queue.
class wxButton;
class wxCheckBox;
class wxChoice;
class wxPanel;
class wxStaticText;
class wxTextCtrl;

class TForm1 : public wxFrame {
  public:
    TForm1();

    // Sets LabelTranslation to the text of the answer word.
    void TranslateAnswer(uint32_t word);

  private:
    // Counting starts above wxID_HIGHEST so that no id here meets a stock id of wxWidgets.
    enum ControlId {
        idButtonProgs = wxID_HIGHEST + 1,
        idCheckVDD,
        idButtonOpen,
        idCheckVPP,
        idButtonClose,
        idButtonClearError,
        idButtonCheckGoButton,
        idButtonCheckVDD,
        idCheckLED,
        idButtonI2C,
        idButton1,
        idButton1Wire,
        idCheckPullUp_L,
        idButtonAGet,
        idButtonGetPins,
        idButtonAnI2C,
        idButtonAnStop,
        idButtonShiftByte,
        idButtonShiftByteOutIn,
        idButtonShiftByteIn,
        idButtonSetShiftSpeed,
        idButtonShiftBytes,
        idButtonSetPins,
    };

    void ApplyFormFont();
    void CreateFormControls();
    void CreatePanel2Controls();
    void CreatePanel1Controls();

    // The edit's value as a decimal 32-bit integer; shows the conversion error
    // and returns false when the text is none.
    bool ReadEdit(wxTextCtrl* edit, int32_t& value);

    void ButtonProgsClick(wxCommandEvent& event);
    void ButtonOpenClick(wxCommandEvent& event);
    void ButtonCloseClick(wxCommandEvent& event);
    void ButtonClearErrorClick(wxCommandEvent& event);
    void ButtonGetPinsClick(wxCommandEvent& event);
    void ButtonCheckGoButtonClick(wxCommandEvent& event);
    void ButtonCheckVDDClick(wxCommandEvent& event);
    void ButtonAnI2CClick(wxCommandEvent& event);
    void ButtonAnStopClick(wxCommandEvent& event);
    void CheckVDDClick(wxCommandEvent& event);
    void CheckVPPClick(wxCommandEvent& event);
    void CheckLEDClick(wxCommandEvent& event);
    void CheckPullUp_LClick(wxCommandEvent& event);
    void ButtonSetPinsClick(wxCommandEvent& event);
    void ButtonSetShiftSpeedClick(wxCommandEvent& event);
    void ButtonShiftByteClick(wxCommandEvent& event);
    void ButtonShiftByteOutInClick(wxCommandEvent& event);
    void ButtonShiftByteInClick(wxCommandEvent& event);
    void ButtonShiftBytesClick(wxCommandEvent& event);
    void ButtonAGetClick(wxCommandEvent& event);

    // The three read procedures.
    void ButtonI2CClick(wxCommandEvent& event);
    // Requests 0x100000 bytes in chunks of 512, which makes 2048 requests, and takes answers
    // between them.
    void Button1Click(wxCommandEvent& event);
    void Button1WireClick(wxCommandEvent& event);

    // The form's client area; every control of the form lies on it.
    wxPanel* client = nullptr;

    wxButton* ButtonProgs = nullptr;
    wxStaticText* LabelProgs = nullptr;
    // Read as whole millivolts: 3300 stands for 3.3 V.
    wxTextCtrl* EditVDD = nullptr;
    wxCheckBox* CheckVDD = nullptr;
    wxButton* ButtonOpen = nullptr;
    wxTextCtrl* EditVPP = nullptr;
    wxCheckBox* CheckVPP = nullptr;
    wxButton* ButtonClose = nullptr;
    wxButton* ButtonClearError = nullptr;
    wxButton* ButtonCheckGoButton = nullptr;
    wxButton* ButtonCheckVDD = nullptr;
    wxCheckBox* CheckLED = nullptr;
    wxButton* ButtonI2C = nullptr;
    wxButton* Button1 = nullptr;
    wxButton* Button1Wire = nullptr;
    wxCheckBox* CheckPullUp_L = nullptr;
    wxButton* ButtonAGet = nullptr;
    // Shared by ButtonAGetClick, Button1Click and Button1WireClick; each overwrites what the
    // others left.
    wxStaticText* LabelAGet = nullptr;
    // Written by TranslateAnswer and also by ButtonI2CClick for its progress and errors.
    wxStaticText* LabelTranslation = nullptr;
    wxButton* ButtonGetPins = nullptr;
    wxButton* ButtonAnI2C = nullptr;
    wxButton* ButtonAnStop = nullptr;

    wxPanel* Panel2 = nullptr;
    wxTextCtrl* EditShift = nullptr;
    wxStaticText* Label1 = nullptr;
    // Goes out as the second argument of the shift-byte commands, which the handlers call mode.
    wxTextCtrl* EditCount = nullptr;
    wxStaticText* Label2 = nullptr;
    wxButton* ButtonShiftByte = nullptr;
    wxButton* ButtonShiftByteOutIn = nullptr;
    wxButton* ButtonShiftByteIn = nullptr;
    wxTextCtrl* EditShiftSpeed = nullptr;
    wxButton* ButtonSetShiftSpeed = nullptr;
    wxButton* ButtonShiftBytes = nullptr;

    wxPanel* Panel1 = nullptr;
    // ComboD, ComboC, ComboI, ComboL, ComboP, ComboR, ComboS, ComboT.
    std::array<wxChoice*, pinCount> pinCombos{};
    // One click sends the positions of all combos together, so pins that were not touched are sent
    // again too.
    wxButton* ButtonSetPins = nullptr;

    // The macro brings access specifiers of its own, so a member declared after it would no longer
    // be private.
    wxDECLARE_EVENT_TABLE();
};

#endif
