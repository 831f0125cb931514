#include "UnsavedChanges.h"

#include <wx/msgdlg.h>

#include "Device.h"

bool ConfirmLeavingChanges(wxWindow* parent, Device* device) {
    if (!device || !device->HasUnsavedChanges()) return true;
    wxMessageDialog question(parent,
                             "The memory of the " + wxString::FromUTF8(device->Model().GetName()) +
                                 " has changes that were neither written to the chip nor saved.\n"
                                 "Save them to a file before they are closed?",
                             "Unsaved changes", wxYES_NO | wxCANCEL | wxICON_WARNING);
    question.SetYesNoCancelLabels("&Save", "&Discard", "Cancel");
    switch (question.ShowModal()) {
        case wxID_YES:
            device->SaveFile();
            return !device->HasUnsavedChanges();
        case wxID_NO:
            return true;
        default:
            return false;
    }
}
