// The single-call handlers: each makes exactly one library call and leaves its
// answer in the queue for ButtonAGet.
#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "BexilCommands.h"
#include "PanelTexts.h"
#include "TForm1.h"

namespace {
// 100000 microamperes are 100 mA.
constexpr int32_t vddCurrentLimitMicroamperes = 100000;
constexpr int32_t ledOn = 2;
// Bit 7 alone; unticking the box sends 0 in its place.
constexpr int32_t pullUpOfPinL = 0x80;
// Both the buffer size and the limit given to AGetProgList, so the two cannot drift apart.
constexpr int maximumProgrammers = 6;
constexpr int shiftBytesCount = 256;
}  // namespace

void TForm1::ButtonOpenClick(wxCommandEvent&) {
    QOpenProg(-1);
}

void TForm1::ButtonCloseClick(wxCommandEvent&) {
    QCloseProg();
}

void TForm1::ButtonClearErrorClick(wxCommandEvent&) {
    AClearFatalError();
}

void TForm1::ButtonGetPinsClick(wxCommandEvent&) {
    QGetPins();
}

void TForm1::ButtonCheckGoButtonClick(wxCommandEvent&) {
    QCheckGoButton();
}

void TForm1::ButtonCheckVDDClick(wxCommandEvent&) {
    QCheckSupplyVoltage();
}

void TForm1::ButtonAnI2CClick(wxCommandEvent&) {
    QAnI2CStart();
}

void TForm1::ButtonAnStopClick(wxCommandEvent&) {
    QAnStop();
}

// The box has already changed when the event arrives, so IsChecked gives the state the user wants.
// Switching off comes first and needs no voltage, so it works even with unreadable text in
// EditVDD.
void TForm1::CheckVDDClick(wxCommandEvent&) {
    if (!CheckVDD->IsChecked()) {
        QPoweroffVdd();
        return;
    }
    int32_t millivolts = 0;
    // Without a valid voltage nothing was switched on, so the box must not say so.
    if (!ReadEdit(EditVDD, millivolts)) {
        // SetValue sends no checkbox event, so this does not enter the handler again and no
        // power-off command goes out.
        CheckVDD->SetValue(false);
        return;
    }
    // The current limit comes before the voltage: with 3300 in the edit the call is
    // QPoweronVdd(100000, 3300).
    QPoweronVdd(vddCurrentLimitMicroamperes, millivolts);
}

// Follows the same steps as CheckVDDClick, but the power-on call takes a voltage only.
void TForm1::CheckVPPClick(wxCommandEvent&) {
    if (!CheckVPP->IsChecked()) {
        QPoweroffVpp();
        return;
    }
    int32_t millivolts = 0;
    if (!ReadEdit(EditVPP, millivolts)) {
        CheckVPP->SetValue(false);
        return;
    }
    QPoweronVpp(millivolts);
}

void TForm1::CheckLEDClick(wxCommandEvent&) {
    QSetActiveLED(CheckLED->IsChecked() ? ledOn : 0);
}

void TForm1::CheckPullUp_LClick(wxCommandEvent&) {
    QSetPullUpDowns(CheckPullUp_L->IsChecked() ? pullUpOfPinL : 0);
}

void TForm1::ButtonSetPinsClick(wxCommandEvent&) {
    std::array<int, pinCount> positions{};
    // The index follows the order of pinCombos, so positions[0] belongs to ComboD and the last
    // entry to ComboT.
    for (int pin = 0; pin < pinCount; ++pin) positions[pin] = pinCombos[pin]->GetSelection();
    QSetPins(static_cast<int32_t>(PinWord(positions)));
}

void TForm1::ButtonSetShiftSpeedClick(wxCommandEvent&) {
    int32_t speed = 0;
    if (ReadEdit(EditShiftSpeed, speed)) QSetShiftSpeed(speed);
}

void TForm1::ButtonShiftByteClick(wxCommandEvent&) {
    int32_t value = 0, mode = 0;
    // Both edits must convert before anything is sent. If the first fails, the second is not read,
    // so the user sees one error at a time.
    if (ReadEdit(EditShift, value) && ReadEdit(EditCount, mode)) QShiftByte(value, mode);
}

void TForm1::ButtonShiftByteOutInClick(wxCommandEvent&) {
    int32_t value = 0, mode = 0;
    if (ReadEdit(EditShift, value) && ReadEdit(EditCount, mode)) QShiftByte_OutIn(value, mode, 2);
}

void TForm1::ButtonShiftByteInClick(wxCommandEvent&) {
    // The edits play no part here. The last argument is the byte count, where Button1Click passes
    // its chunk of up to 512.
    QShiftBytes_In(0, 2, 1);
}

void TForm1::ButtonShiftBytesClick(wxCommandEvent&) {
    std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    // Both bounds are included, so each element holds one byte value, 0 to 255, in a 32-bit slot.
    std::uniform_int_distribution<int32_t> byteValue(0, 255);
    std::vector<int32_t> values(shiftBytesCount);
    for (int32_t& value : values) value = byteValue(generator);
    QShiftBytes(values.data(), 0, shiftBytesCount);
}

void TForm1::ButtonAGetClick(wxCommandEvent&) {
    uint32_t answer = 0;
    if (AGet(&answer)) {
        LabelAGet->SetLabel(ReturnedValueText(answer));
        TranslateAnswer(answer);
    } else {
        LabelAGet->SetLabel(NoReturnedValueText());
        // Replaces the translation of the previous answer, which would otherwise stay beside the
        // text saying that nothing was returned.
        TranslateAnswer(0xFFFFFFFF);
    }
}

void TForm1::ButtonProgsClick(wxCommandEvent&) {
    std::vector<int32_t> buffer(maximumProgrammers);
    // Starting from 0 gives an empty list if the call leaves the count alone. A count of 2 keeps
    // two entries, 9 is cut to 6 and -1 becomes 0.
    int32_t count = 0;
    AGetProgList(buffer.data(), maximumProgrammers, &count);
    // Never trust a count beyond the buffer.
    buffer.resize(static_cast<size_t>(std::clamp<int32_t>(count, 0, maximumProgrammers)));
    LabelProgs->SetLabel(ProgrammerListText(buffer));
}
