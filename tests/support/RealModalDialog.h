// Lets the next modal dialog of the program show for real, so that a test can
// give it real keys and clicks: the dialog is shown on screen with the other
// windows disabled, as ShowModal does, in an event loop of its own in which
// `drive` runs; what the dialog ended with is what ShowModal returns. A
// dialog that `drive` left open fails the test and is cancelled.
//
// Register it inside wxTEST_DIALOG's code, after the dialogs that the
// expectations answer, when both are needed: the hook registered last is
// asked first.
#ifndef BEXIL_TEST_REAL_MODAL_DIALOG_H
#define BEXIL_TEST_REAL_MODAL_DIALOG_H

#include <functional>

#include <wx/modalhook.h>

class wxDialog;

class RealModalDialog : public wxModalDialogHook {
  public:
    explicit RealModalDialog(std::function<void(wxDialog*)> drive);
    ~RealModalDialog() override;
    RealModalDialog(const RealModalDialog&) = delete;
    RealModalDialog& operator=(const RealModalDialog&) = delete;

    // Whether the dialog came and ran.
    bool Ran() const { return ran; }

  protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

  private:
    std::function<void(wxDialog*)> drive;
    bool ran = false;
};

#endif
