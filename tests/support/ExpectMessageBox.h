// A message box with exactly this message, caption and icon, answered with
// OK (used in wxTEST_DIALOG).
#ifndef BEXIL_TEST_EXPECT_MESSAGE_BOX_H
#define BEXIL_TEST_EXPECT_MESSAGE_BOX_H

#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include "WxTestHarness.h"

class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox> {
  public:
    ExpectMessageBox(const wxString& expectedMessage, const wxString& expectedCaption, long expectedIcon)
        : message(expectedMessage), caption(expectedCaption), icon(expectedIcon) {}

  protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), message);
        EXPECT_EQ(dialog->GetTitle(), caption);
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & icon);
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxOK);
        return wxID_OK;
    }

  private:
    wxString message, caption;
    long icon;
};

// An error box, as every failed file operation shows.
inline ExpectMessageBox ExpectErrorBox(const wxString& message, const wxString& caption) {
    return ExpectMessageBox(message, caption, wxICON_ERROR);
}

#endif
