// The box the program shows when it cannot bind its driver library: the
// message, the caption, an error icon, no parent; answered with OK.
#ifndef BEXIL_EXPECT_CANNOT_LOAD_BOX_H
#define BEXIL_EXPECT_CANNOT_LOAD_BOX_H

#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include "WxTestHarness.h"

class ExpectCannotLoadBox : public wxExpectModalBase<wxMessageDialog, ExpectCannotLoadBox> {
  public:
    mutable int shown = 0;

  protected:
    int OnInvoked(wxMessageDialog* box) const override {
        ++shown;
        EXPECT_EQ(box->GetMessage(), "Cannot load bexil.dll library!");
        EXPECT_EQ(box->GetCaption(), "Bexil Programmer Demo");
        EXPECT_TRUE(box->GetMessageDialogStyle() & wxICON_ERROR);
        EXPECT_EQ(box->GetParent(), nullptr);
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "the cannot-load box"; }
};

#endif
