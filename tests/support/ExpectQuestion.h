// Answers a question box in wxTEST_DIALOG: Yes and No with No the default,
// exactly this message and caption; counts the times it was asked, so a test
// can wait for a question that an event brings.
#ifndef BEXIL_TEST_EXPECT_QUESTION_H
#define BEXIL_TEST_EXPECT_QUESTION_H

#include <gtest/gtest.h>

#include <wx/msgdlg.h>

#include "WxTestHarness.h"

class ExpectQuestion : public wxExpectModalBase<wxMessageDialog, ExpectQuestion> {
  public:
    ExpectQuestion(const wxString& expectedMessage, const wxString& expectedCaption, int givenAnswer,
                   int* timesAsked)
        : message(expectedMessage), caption(expectedCaption), answer(givenAnswer), asked(timesAsked) {}

  protected:
    int OnInvoked(wxMessageDialog* box) const override {
        EXPECT_EQ(box->GetMessage(), message);
        EXPECT_EQ(box->GetTitle(), caption);
        const long style = box->GetMessageDialogStyle();
        EXPECT_EQ(style & (wxYES_NO | wxCANCEL | wxOK), wxYES_NO);
        EXPECT_TRUE(style & wxNO_DEFAULT) << "Yes is the default";
        ++*asked;
        return answer;
    }

  private:
    wxString message, caption;
    int answer;
    int* asked;
};

#endif
