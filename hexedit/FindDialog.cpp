/*
 * Builds the find window and passes its input to the editor, which does the searching. The last
 * text and kind live in the editor: Present copies them into the controls, and Find copies them
 * back before it starts the search. The result line is set from outside through SetResult.
 * Dismissing hides the window instead of destroying it, so its controls remain for the next
 * Present.
 */
#include "FindDialog.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AccessibleName.h"
#include "HexEdit.h"

FindDialog::FindDialog(wxWindow* parent, HexEdit* hexEdit)
    : wxDialog(parent, wxID_ANY, "Find", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      editor(hexEdit) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Without wxTE_PROCESS_ENTER the control would not send the Enter event bound below.
    patternText =
        new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(280, -1), wxTE_PROCESS_ENTER);
    column->Add(patternText, 0, wxEXPAND | wxALL, 8);
    SetAccessibleName(patternText, "Find what");

    auto* kinds = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP opens a group that the next radio button joins, so choosing one clears the other.
    hexadecimalButton =
        new wxRadioButton(this, wxID_ANY, "&Hexadecimal bytes", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    textButton = new wxRadioButton(this, wxID_ANY, "&Text");
    kinds->Add(hexadecimalButton, 0, wxRIGHT, 12);
    kinds->Add(textButton);
    column->Add(kinds, 0, wxLEFT | wxRIGHT, 8);

    result = new wxStaticText(this, wxID_ANY, wxEmptyString);
    column->Add(result, 0, wxEXPAND | wxALL, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* next = new wxButton(this, wxID_ANY, "Find &Next");
    auto* previous = new wxButton(this, wxID_ANY, "Find &Previous");
    buttons->Add(next, 0, wxRIGHT, 8);
    buttons->Add(previous, 0, wxRIGHT, 8);
    // The wxID_CANCEL id lets Escape press this button, so the key ends up in Dismiss too.
    auto* close = new wxButton(this, wxID_CANCEL, "Close");
    buttons->Add(close);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(column);

    next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Find(true); });
    previous->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Find(false); });
    patternText->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Find(true); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Dismiss(); });
    // The event is not skipped, so the default close handling does not run after Dismiss.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Dismiss(); });
    next->SetDefault();
}

void FindDialog::Present() {
    // ChangeValue, unlike SetValue, sends no text-changed event.
    patternText->ChangeValue(editor->findText);
    hexadecimalButton->SetValue(editor->findHexadecimal);
    textButton->SetValue(!editor->findHexadecimal);
    Show();
    Raise();
    patternText->SetFocus();
    patternText->SelectAll();
}

void FindDialog::Find(bool forward) {
    // Stored first, because FindAgain is given nothing but the direction.
    editor->findText = patternText->GetValue();
    editor->findHexadecimal = hexadecimalButton->GetValue();
    editor->FindAgain(forward);
}

void FindDialog::SetResult(const wxString& text) {
    result->SetLabel(text);
}

wxString FindDialog::GetResult() const {
    return result->GetLabel();
}

void FindDialog::Dismiss() {
    Hide();
    // Back to the editor, where the match is selected.
    if (wxWindow* main = wxGetTopLevelParent(editor)) main->Raise();
    editor->SetFocus();
}
