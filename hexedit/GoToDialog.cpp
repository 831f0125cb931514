/*
 * Asks for an address and ends with OK only when the entry names an existing word. OK parses the
 * text, then checks it against the word count; a failure at either stage shows its reason and
 * keeps the dialog open, while success stores the word before the dialog ends.
 */
#include "GoToDialog.h"

#include <optional>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AccessibleName.h"
#include "ByteSearch.h"

// The range shown ends at the last word: 256 words give "0 to ff". The test for zero keeps words -
// 1 from wrapping; the text is then "0 to 0", though every address is refused.
GoToDialog::GoToDialog(wxWindow* parent, unsigned long long words)
    : wxDialog(parent, wxID_ANY, "Go to Address"),
      wordCount(words),
      range(wxString::Format("0 to %llx", words > 0 ? words - 1 : 0)) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* label =
        new wxStaticText(this, wxID_ANY, "&Address (" + range + "), hexadecimal; decimal with # in front:");
    column->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, 8);
    addressText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(280, -1));
    column->Add(addressText, 0, wxEXPAND | wxALL, 8);
    SetAccessibleName(addressText, "Address");
    problem = new wxStaticText(this, wxID_ANY, wxEmptyString);
    column->Add(problem, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);
    // Takes the place of the default OK handling, which would close the dialog without this check.
    Bind(wxEVT_BUTTON, &GoToDialog::OnOk, this, wxID_OK);
    addressText->SetFocus();
}

wxString GoToDialog::GetProblem() const {
    return problem->GetLabel();
}

void GoToDialog::OnOk(wxCommandEvent&) {
    const wxString text = addressText->GetValue();
    const std::optional<unsigned long long> address = ParseAddress(text);
    if (!address) {
        Refuse("\"" + text + "\" is not an address.");
        return;
    }
    if (*address >= wordCount) {
        Refuse("Address " + text + " is out of range (" + range + ").");
        return;
    }
    word = *address;
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}

void GoToDialog::Refuse(const wxString& why) {
    problem->SetLabel(why);
    // Fits the window to the new message, which may need more room than the label had before.
    GetSizer()->SetSizeHints(this);
    addressText->SetFocus();
    addressText->SelectAll();
}
