// Answers for the modal dialogs of the file operations (used in wxTEST_DIALOG).
#ifndef BEXIL_TEST_DIALOG_EXPECTATIONS_H
#define BEXIL_TEST_DIALOG_EXPECTATIONS_H

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "ExpectMessageBox.h"
#include "WxTestHarness.h"

// A file dialog with this title, confirmed with the path and filter. The GTK
// chooser reports the path only after it has processed the selection, and a
// save dialog re-selects the filter that matches the extension, so the filter
// is set last.
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog> {
  public:
    ExpectFileDialog(const wxString& expectedTitle, const wxString& chosenPath, int chosenFilter)
        : title(expectedTitle), path(chosenPath), filterIndex(chosenFilter) {}

  protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), title);
        EXPECT_EQ(dialog->GetWildcard(), "Binary files (*.bin)|*.bin|Intel-hex files (*.hex)|*.hex");
        dialog->SetPath(path);
        EXPECT_TRUE(PumpUntil([&] { return dialog->GetPath() == path; }, 3000));
        dialog->SetFilterIndex(filterIndex);
        return wxID_OK;
    }

  private:
    wxString title, path;
    int filterIndex;
};

#endif
