// Asks for an address in a memory of a given number of words: hexadecimal, as
// the address column shows it ("80", "0x80" or "80h"), or decimal with "#" in
// front ("#128"). An entry that is no address, or one outside the memory,
// is refused in the dialog itself, which stays open with the text selected
// for typing over.
#ifndef BEXIL_GO_TO_DIALOG_H
#define BEXIL_GO_TO_DIALOG_H

#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

class GoToDialog : public wxDialog {
  public:
    GoToDialog(wxWindow* parent, unsigned long long wordCount);

    // The word of the address accepted; meaningful once the dialog ended with OK.
    unsigned long long GetWord() const { return word; }
    // Why the last entry was refused; empty while none was.
    wxString GetProblem() const;

    wxTextCtrl* addressText;

  private:
    void OnOk(wxCommandEvent& event);
    void Refuse(const wxString& why);

    unsigned long long wordCount;
    unsigned long long word = 0;
    wxString range;
    wxStaticText* problem;
};

#endif
