// Answers for the modal dialogs of the file operations (used in wxTEST_DIALOG).
#ifndef BEXIL_TEST_DIALOG_EXPECTATIONS_H
#define BEXIL_TEST_DIALOG_EXPECTATIONS_H

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include "ExpectMessageBox.h"
#include "WxTestHarness.h"

// A file dialog with this title, confirmed with the path and filter (and,
// when given, expected to start in a folder). The GTK chooser reports the path
// only after it has processed the selection, and it re-selects the filter
// that matches the extension, so the filter is set last. (An open dialog
// cannot hold a file that its filter hides: a user types its name.)
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog> {
  public:
    ExpectFileDialog(const wxString& expectedTitle, const wxString& chosenPath, int chosenFilter,
                     const wxString& startFolder = wxString())
        : title(expectedTitle), path(chosenPath), filterIndex(chosenFilter), folder(startFolder) {}

  protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        EXPECT_EQ(dialog->GetMessage(), title);
        EXPECT_EQ(dialog->GetWildcard(),
                  "Binary files (*.bin)|*.bin|Intel-hex files (*.hex;*.ihex;*.ihx)|*.hex;*.ihex;*.ihx|"
                  "Motorola S-record (*.srec;*.s19;*.s28;*.s37;*.mot)|*.srec;*.s19;*.s28;*.s37;*.mot|"
                  "All files (*)|*");
        if (!folder.empty()) {
            EXPECT_TRUE(PumpUntil([&] { return dialog->GetDirectory() == folder; }, 3000))
                << "starts in " << dialog->GetDirectory();
        }
        dialog->SetPath(path);
        EXPECT_TRUE(PumpUntil([&] { return dialog->GetPath() == path; }, 3000)) << dialog->GetPath();
        dialog->SetFilterIndex(filterIndex);
        EXPECT_TRUE(PumpUntil([&] { return dialog->GetPath() == path; }, 3000)) << dialog->GetPath();
        EXPECT_EQ(dialog->GetFilterIndex(), filterIndex);
        return wxID_OK;
    }

  private:
    wxString title, path;
    int filterIndex;
    wxString folder;
};

#endif
