// The question about unsaved changes in the shell's tests (used in wxTEST_DIALOG).
#ifndef BEXIL_TEST_UNSAVED_QUESTION_H
#define BEXIL_TEST_UNSAVED_QUESTION_H

#include <gtest/gtest.h>

#include <wx/msgdlg.h>

#include "WxTestHarness.h"

// The question about unsaved changes, answered with one of its buttons.
class ExpectUnsavedQuestion : public wxExpectModalBase<wxMessageDialog, ExpectUnsavedQuestion> {
  public:
    ExpectUnsavedQuestion(int answer, int* timesAsked) : result(answer), asked(timesAsked) {}

  protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        ++*asked;
        EXPECT_EQ(dialog->GetTitle(), "Unsaved changes");
        // The toolkit writes the mnemonic its own way.
        EXPECT_TRUE(dialog->GetYesLabel().EndsWith("Save")) << dialog->GetYesLabel();
        EXPECT_TRUE(dialog->GetNoLabel().EndsWith("Discard")) << dialog->GetNoLabel();
        EXPECT_TRUE(dialog->GetCancelLabel().EndsWith("Cancel")) << dialog->GetCancelLabel();
        return result;
    }

  private:
    int result;
    int* asked;
};

#endif
