// The three read procedures. Each keeps the window from taking input while it
// runs and waits on the answer queue in the GUI thread.
#include <algorithm>
#include <chrono>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "AnswerCode.h"
#include "BexilCommands.h"
#include "BitOrder.h"
#include "BusCommandCodes.h"
#include "PanelTexts.h"
#include "TForm1.h"

namespace {

// Disables the procedure's button and every window for the lifetime of the
// object; the button is enabled again on every way out.
class ProcedureRun {
  public:
    explicit ProcedureRun(wxButton* runButton) : button(runButton) { button->Disable(); }
    ~ProcedureRun() {
        // Clicks and keys that came while the procedure ran are still queued:
        // let them reach the disabled windows now, where they are dropped,
        // instead of acting once the windows are enabled again.
        wxTheApp->SafeYieldFor(nullptr, wxEVT_CATEGORY_USER_INPUT);
        button->Enable();
    }
    ProcedureRun(const ProcedureRun&) = delete;
    ProcedureRun& operator=(const ProcedureRun&) = delete;

  private:
    wxButton* button;
    wxWindowDisabler disabler;
};

constexpr int32_t staleAnswersToDiscard = 100;
constexpr uint32_t i2cReadBytes = 256;
constexpr int32_t i2cFirstTakeMinimum = 5;
constexpr uint32_t flashBytes = 0x100000;
constexpr uint32_t flashRequestChunk = 512;
constexpr int32_t flashBlockAnswers = 0x4000;
constexpr int32_t flashFirstTakeMinimum = 7;
// The shift commands move the least significant bit first.
constexpr int32_t spiReadCommandReversed = ReverseBits(SpiFlashOpcode::READ);
constexpr int32_t flashSelectIdlePins = 0x30A;
constexpr int32_t flashSelectActivePins = 0x200;
constexpr int32_t ds18b20ConvertMicroseconds = 750000;
constexpr std::chrono::seconds silentBoxTimeout{3};

void DiscardStaleAnswers() {
    std::vector<uint32_t> buffer(staleAnswersToDiscard);
    int32_t count = 0;
    AGetBlock(buffer.data(), staleAnswersToDiscard, &count);
}

// Takes up to maximum answers into buffer; the number taken, never more than maximum.
uint32_t TakeAnswers(uint32_t* buffer, int32_t maximum) {
    int32_t count = 0;
    AGetBlock(buffer, maximum, &count);
    return static_cast<uint32_t>(std::clamp(count, 0, maximum));
}

// Polls until at least the given number of answers wait or the box fails;
// the number waiting then.
int32_t WaitForAnswers(int32_t wanted) {
    int32_t waiting = 0;
    bool working = true;
    do {
        waiting = 0;
        working = AGetStatus(&waiting) != 0;
    } while (working && waiting < wanted);
    return waiting;
}

bool Is1WireDataWord(uint32_t word) {
    return (word & 0xFFF00u) == Answer::_1WIRE;
}

}  // namespace

void TForm1::ButtonI2CClick(wxCommandEvent&) {
    ProcedureRun run(ButtonI2C);
    DiscardStaleAnswers();
    QI2CSetSpeed(1);
    AGetBlocking();

    // Random read set-up: write the word address 0, then restart for reading.
    QI2CStart(-1);
    QI2CWriteByte(I2CEepromCode::CONTROL_CODE);
    QI2CWriteByte(0);
    QI2CStart(-1);
    QI2CWriteByte(I2CEepromCode::CONTROL_CODE | I2CEepromCode::READ_BIT);

    // With the answer mode left off (an earlier procedure that ended early, the
    // box then closed) the set-up commands answer nothing at all: give up when
    // no answer has come for a while instead of freezing the window for good.
    int32_t waiting = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    int32_t lastWaiting = 0;
    do {
        if (!AGetStatus(&waiting)) {
            LabelTranslation->SetLabel("ReadI2C: HW Error");
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (waiting != lastWaiting) {
            lastWaiting = waiting;
            lastProgress = now;
        } else if (now - lastProgress > silentBoxTimeout) {
            LabelTranslation->SetLabel("ReadI2C: Communication error");
            return;
        }
    } while (waiting < i2cFirstTakeMinimum);

    const uint32_t expectedSetUp[] = {Answer::OK, Answer::I2C_ACK, Answer::I2C_ACK, Answer::OK,
                                      Answer::I2C_ACK};
    uint32_t setUp[5] = {};
    if (TakeAnswers(setUp, 5) != 5 ||
        !std::equal(std::begin(setUp), std::end(setUp), std::begin(expectedSetUp))) {
        LabelTranslation->SetLabel("ReadI2C: Communication error");
        return;
    }

    std::vector<uint32_t> data(i2cReadBytes);
    uint32_t issued = 0, received = 0;
    bool taken = false;
    while (issued < i2cReadBytes || received < i2cReadBytes) {
        if (issued < i2cReadBytes) {
            if (issued == i2cReadBytes - 1) {
                QI2CReadByte(0);
                QI2CStop();
            } else {
                QI2CReadByte(-1);
            }
            ++issued;
        }
        if (!AGetStatus(&waiting)) {
            LabelTranslation->SetLabel("ReadI2C: HW Error");
            return;
        }
        if (waiting > 0 && (taken || waiting >= i2cFirstTakeMinimum) && received < i2cReadBytes) {
            received += TakeAnswers(data.data() + received, static_cast<int32_t>(i2cReadBytes - received));
            if (!taken) LabelTranslation->SetLabel(I2CFirstBytesText(data.data()));
            taken = true;
        }
    }
    AGetBlocking();  // the answer of QI2CStop
}

void TForm1::Button1Click(wxCommandEvent&) {
    ProcedureRun run(Button1);
    // Answers left from single commands would otherwise be taken for the LED,
    // speed and answer-mode answers below and then for the first flash bytes.
    DiscardStaleAnswers();
    QSetActiveLED(4);
    QSetShiftSpeed(2);
    QSetGPIOAnswer(0);
    for (int answerIndex = 0; answerIndex < 3; ++answerIndex) {
        const uint32_t answer = AGetBlocking();
        if ((answer & Answer::CLASS_MASK) == 0) {
            LabelAGet->SetLabel("Read flash: HW Error");
            return;
        }
        if (answer == Answer::NOT_OPENED) {
            LabelAGet->SetLabel("Error: programmer not opened");
            return;
        }
    }

    // Chip select (pin P) high, then low; READ from address 0.
    QSetPins(flashSelectIdlePins);
    QDelay(10000);
    QSetPins(flashSelectActivePins);
    QDelay(1);
    QShiftByte(spiReadCommandReversed, 0);
    for (int addressByte = 0; addressByte < 3; ++addressByte) QShiftByte(0, 0);

    std::vector<uint32_t> block(flashBlockAnswers);
    uint32_t requested = 0, received = 0;
    bool taken = false;
    while (requested < flashBytes || received < flashBytes) {
        if (requested < flashBytes) {
            const uint32_t chunk = std::min(flashRequestChunk, flashBytes - requested);
            QShiftBytes_In(0, 2, static_cast<int32_t>(chunk));
            requested += chunk;
        }
        if (received < flashBytes) {
            int32_t waiting = 0;
            if (!AGetStatus(&waiting)) {
                LabelAGet->SetLabel("Read flash: HW Error");
                return;
            }
            if (waiting > 0 && (taken || waiting >= flashFirstTakeMinimum)) {
                const auto maximum =
                    static_cast<int32_t>(std::min<uint32_t>(flashBlockAnswers, flashBytes - received));
                received += TakeAnswers(block.data(), maximum);
                if (!taken) LabelAGet->SetLabel(FlashFirstBytesText(block.data()));
                taken = true;
            }
        }
    }

    QSetPins(flashSelectIdlePins);
    QDelay(1000);
    QSetActiveLED(1);
    AGetBlocking();
    QSetGPIOAnswer(-1);
    AGetBlocking();
}

void TForm1::Button1WireClick(wxCommandEvent&) {
    ProcedureRun run(Button1Wire);
    DiscardStaleAnswers();
    QSetGPIOAnswer(0);
    if (AGetBlocking() != Answer::OK) {
        LabelAGet->SetLabel("1Wire: ERROR, programmer not open.");
        return;
    }

    // Skip ROM, convert; skip ROM, read the first two scratchpad bytes.
    Q1WireInit();
    Q1WireWriteByte(OneWireCommand::SKIP_ROM, 0);
    Q1WireWriteByte(OneWireCommand::CONVERT_T, ds18b20ConvertMicroseconds);
    Q1WireInit();
    Q1WireWriteByte(OneWireCommand::SKIP_ROM, 0);
    Q1WireWriteByte(OneWireCommand::READ_SCRATCHPAD, 0);
    Q1WireReadByte();
    Q1WireReadByte();

    if (WaitForAnswers(2) == 0) {
        LabelAGet->SetLabel("1Wire: Fatal error.");
        return;
    }

    uint32_t presence[2] = {};
    if (TakeAnswers(presence, 2) != 2 || presence[0] != Answer::_1WIRE_PRESENT ||
        presence[1] != Answer::_1WIRE_PRESENT) {
        LabelAGet->SetLabel("1Wire: ERROR, device not present.");
        // The two read answers come before the answer-mode answer; without
        // taking them the queue would keep a read answer and the mode's answer.
        WaitForAnswers(2);
        uint32_t reads[2] = {};
        TakeAnswers(reads, 2);
        QSetGPIOAnswer(-1);
        AGetBlocking();
        return;
    }

    const uint32_t low = AGetBlocking();
    const uint32_t high = AGetBlocking();
    // A box that went away mid-read answers no data; do not show that as a temperature.
    if (!Is1WireDataWord(low) || !Is1WireDataWord(high)) {
        LabelAGet->SetLabel("1Wire: Fatal error.");
        return;
    }
    LabelAGet->SetLabel(TemperatureText((low & 0xFFu) + 256u * (high & 0xFFu)));
    QSetGPIOAnswer(-1);
    AGetBlocking();
}
