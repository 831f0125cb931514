// The find window of a hex editor: what to find, as hexadecimal bytes or as
// text, Find Next and Find Previous, and what the last search found. It stays
// open beside the editor; Escape or Close hides it and gives the keyboard back
// to the editor.
#ifndef BEXIL_FIND_DIALOG_H
#define BEXIL_FIND_DIALOG_H

#include <wx/dialog.h>

class HexEdit;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class FindDialog : public wxDialog {
  public:
    FindDialog(wxWindow* parent, HexEdit* editor);

    // Shows the window with the editor's last search, its text selected for typing over.
    void Present();
    void SetResult(const wxString& text);
    wxString GetResult() const;

    wxTextCtrl* patternText;
    wxRadioButton* hexadecimalButton;
    wxRadioButton* textButton;

  private:
    void Find(bool forward);
    void Dismiss();

    HexEdit* editor;
    wxStaticText* result;
};

#endif
