// The device as the application uses it: actions, settings and bit aliases
// from the chip's description, bit alias properties over the model's rows,
// File New and running an action. Windows and the log live in
// DeviceWindows.cpp, File Open and Save As with the image files in
// DeviceFiles.cpp.
#include "Device.h"

#include <wx/msgdlg.h>
#include <wx/propgrid/props.h>

#include "ActionLabels.h"
#include "ActionLock.h"
#include "ActionProgress.h"
#include "ActionWindow.h"
#include "ChipCatalogue.h"
#include "ChipProgrammer.h"
#include "ProgrammerLibrary.h"
#include "ProgrammerSession.h"
#include "ToolParentFrame.h"
#include "VoltageProperty.h"

namespace {
// An erase cannot be undone: it is asked about first, No being the default.
bool ConfirmErase(wxWindow* parent, const wxString& chip) {
    wxMessageDialog question(parent, "Erase the whole " + chip + "?", "Erase",
                             wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    return question.ShowModal() == wxID_YES;
}
}  // namespace

Device::Device() : Device(ChipCatalogue::PlainDevice()) {}

// actionColumns is declared before model and so is set first. The model is handed a device still
// under construction; its constructor may keep the reference but not use it.
Device::Device(const ChipDescription& description)
    : actionColumns(ActionColumnsOf(description)), model(description, *this) {}

// Closes no window and stores no layout: Detach does both and has to run while the frame still
// stands.
Device::~Device() = default;

void Device::CreateActions() {
    for (const ActionKind kind : model.Chip().actions) {
        const ActionLabels labels = LabelsOf(kind);
        // The handler holds a bare pointer to this device and must not be called after the device
        // is gone.
        AddAction(labels.button, labels.menu, [this, kind] { RunAction(kind); });
    }
}

void Device::CreateBitAliases() {
    for (const BitAliasRow& alias : model.Chip().bitAliases)
        AddBitAlias(alias.memory, alias.word, alias.firstBit, alias.bitCount, alias.name);
}

void Device::CreateSettings() {
    for (const SettingRow& row : model.Chip().settings) {
        if (row.kind == SettingKind::Voltage)
            settings.push_back(new VoltageProperty(row.label, row.name, row.defaultValue,
                                                   wxString::FromUTF8(model.GetName()), row.lowestMillivolts,
                                                   row.highestMillivolts));
        else
            settings.push_back(new wxBoolProperty(row.label, row.name, row.defaultValue != 0));
    }
}

// Compares the property's name, not its label. The list is empty until CreateSettings has run, so
// derived classes look their properties up after the base call.
wxPGProperty* Device::Setting(const wxString& name) {
    for (wxPGProperty* setting : settings)
        if (setting->GetName() == name) return setting;
    return nullptr;
}

void Device::TakeSettings() {
    for (wxPGProperty* setting : settings) {
        const std::string name = setting->GetName().ToStdString();
        const wxVariant value = setting->GetValue();
        // The variant's type name picks the model call: a double goes in as volts, a bool as a
        // flag, any other type is passed over.
        if (value.GetType() == "double")
            model.settingValues.SetVolts(name, value.GetDouble());
        else if (value.GetType() == "bool")
            model.settingValues.SetFlag(name, value.GetBool());
    }
}

void Device::RunAction(ActionKind kind) {
    ActionProgress* progress = frame ? frame->actionProgress : nullptr;
    // One action at a time, whatever asks for another.
    if (progress && progress->IsRunning()) return;
    if (kind == ActionKind::Erase && !ConfirmErase(frame, wxString::FromUTF8(model.GetName()))) return;
    TakeSettings();
    ActionOutcome outcome;
    if (!progress) {
        ProgrammerSession session(*library, logSink);
        outcome = ChipProgrammer(model, session).Run(kind);
    } else {
        std::vector<wxWindow*> actionButtons;
        if (actionWindow) actionButtons.assign(actionWindow->buttons.begin(), actionWindow->buttons.end());
        progress->Start();
        ActionLock lock(frame, {windowMenu}, actionButtons);
        ProgrammerSession session(*library, logSink, progress, &progress->Stop());
        outcome = ChipProgrammer(model, session).Run(kind);
        progress->Finish(wxString::FromUTF8(outcome.ending));
    }
    if (outcome.Succeeded() && (kind == ActionKind::Read || kind == ActionKind::Write))
        MarkEditorsUnchanged();
}

// The three lists grow together: index i names the same action in each, and CreateActionWindow
// derives its command id from i.
void Device::AddAction(const wxString& buttonLabel, const wxString& menuLabel, ActionHandler handler) {
    actionShortLabels.Add(buttonLabel);
    actionLabels.Add(menuLabel);
    actionHandlers.push_back(std::move(handler));
}

void Device::AddBitAlias(int memory, int word, int firstBit, int bitCount, const wxString& name) {
    // A property is made only when the model takes the row, so index i means the same alias in
    // both lists.
    if (model.AddBitAliasRow(memory, word, firstBit, bitCount))
        bitAliasProperties.push_back(new wxStringProperty(name, wxPG_LABEL, "0"));
}

void Device::RefreshBitAliases() {
    // Only the ones that differ: setting a property redraws its grid.
    for (std::size_t i = 0; i < bitAliasProperties.size(); ++i) {
        const wxString text = wxString::FromUTF8(model.BitAliasText(i));
        if (bitAliasProperties[i]->GetValue().MakeString() != text)
            bitAliasProperties[i]->SetValueFromString(text, wxPG_PROGRAMMATIC_VALUE);
    }
}

void Device::ApplyBitAlias(int i) {
    const auto index = static_cast<std::size_t>(i);
    model.ApplyBitAliasText(index, bitAliasProperties[index]->GetValue().MakeString().utf8_string());
}

void Device::OnBitAliasChanged(wxPGProperty* property) {
    for (std::size_t i = 0; i < bitAliasProperties.size(); ++i) {
        if (bitAliasProperties[i] != property) continue;
        ApplyBitAlias(static_cast<int>(i));
        // All aliases are refreshed, not just the edited one, because another may show some of the
        // same bits.
        RefreshBitAliases();
        // The alias's bits may run on into the words after its own.
        const int memory = model.bitAliasMemory[i], word = model.bitAliasWord[i];
        // Bits count from the start of the alias's own word. With one-byte words, first bit 4 and
        // 8 bits, the last bit is 11, 11 / 8 is 1, and two words are shown; with two-byte words 11
        // / 16 is 0, and one is.
        const int lastBit = model.bitAliasFirstBit[i] + model.bitAliasBitCount[i] - 1;
        ShowWords(memory, word, word + lastBit / (8 * model.GetWordWidth(memory)) + 1);
        return;
    }
}

void Device::TakeUserImage() {
    ReadEditors();
}

void Device::ShowImage() {
    RefreshBitAliases();
    WriteEditors();
}

// The editors are overwritten from the cleared model without being read first, so edits in them
// are dropped.
void Device::NewData() {
    model.ClearData();
    RefreshBitAliases();
    WriteEditors();
}
