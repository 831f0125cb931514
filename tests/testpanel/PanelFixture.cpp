/*
 * Builds bench text and chip images, and drives the form without a real mouse. A test writes its
 * bench, calls OpenForm, then clicks controls by name; FetchAnswer clicks ButtonAGet and reads the
 * two labels the handler filled. TearDown disposes of the form that OpenForm stored.
 */
#include "PanelFixture.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include "TForm1.h"
#include "WxTestHarness.h"

std::string BoxSection(const std::string& serial, const std::string& chip, const std::string& extraKeys) {
    return "[box " + serial + "]\nchip = " + chip + "\n" + extraKeys + "\n";
}

std::vector<uint8_t> ImageStartingWith(size_t size, const std::vector<uint8_t>& firstBytes) {
    std::vector<uint8_t> bytes(size);
    // Positions keep their own index, so with six first bytes byte 6 is 0x06, and byte 256 wraps
    // to 0x00.
    for (size_t index = 0; index < size; ++index)
        bytes[index] = static_cast<uint8_t>(index < firstBytes.size() ? firstBytes[index] : index & 0xFF);
    return bytes;
}

void Click(wxWindow* control) {
    ASSERT_NE(control, nullptr);
    if (auto* check = dynamic_cast<wxCheckBox*>(control)) {
        // SetValue sends no event, so the toggle comes first and the handler then finds the new
        // state, as after a real click.
        check->SetValue(!check->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, check->GetId());
        event.SetEventObject(check);
        event.SetInt(check->GetValue() ? 1 : 0);
        check->ProcessWindowEvent(event);
        return;
    }
    auto* button = dynamic_cast<wxButton*>(control);
    ASSERT_NE(button, nullptr) << control->GetName().ToStdString() << " is neither a button nor a check box";
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void PanelTest::OpenForm() {
    form = new TForm1;
    form->Move(0, 0);
    form->Show();
    ASSERT_TRUE(PumpUntil([this] { return form->IsShownOnScreen(); }));
}

void PanelTest::TearDown() {
    if (form) form->Destroy();
    // Destroy only schedules the deletion of a top-level window; pumping events lets it happen
    // before the next test.
    Pump(5);
}

std::string PanelTest::Text(const wxString& labelName) const {
    auto* label = Find<wxStaticText>(labelName);
    return label ? label->GetLabel().ToStdString() : std::string();
}

std::pair<std::string, std::string> PanelTest::FetchAnswer() const {
    Click("ButtonAGet");
    return {Text("LabelAGet"), Text("LabelTranslation")};
}
