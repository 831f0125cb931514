// File > Device > Other Chip: every supported chip in a list (name, family,
// bus, size) under a filter field that narrows it as the user types (any part
// of the name or the family, in any case). The keyboard can stay in the
// field: Up, Down, Page Up and Page Down move through the list and Enter
// chooses; in the list Enter or a double click chooses; Esc cancels.
#ifndef BEXIL_CHIP_CHOOSER_DIALOG_H
#define BEXIL_CHIP_CHOOSER_DIALOG_H

#include <vector>

#include <wx/dialog.h>

#include "ChipDescription.h"

class wxDataViewEvent;
class wxDataViewListCtrl;
class wxTextCtrl;

class ChipChooserDialog : public wxDialog {
  public:
    // Lists the rows in their order with the current chip selected.
    ChipChooserDialog(wxWindow* parent, const std::vector<const ChipDescription*>& rows,
                      const ChipDescription* current);

    // The selected row; null while the list shows none.
    const ChipDescription* Chosen() const;
    // The rows the filter lets through, in list order.
    const std::vector<const ChipDescription*>& ShownRows() const { return shown; }

    wxTextCtrl* filter;
    wxDataViewListCtrl* list;

  private:
    void ApplyFilter();
    void SelectRow(int row);
    void Choose();
    void UpdateOkButton();

    void OnFilterText(wxCommandEvent& event);
    void OnFilterKey(wxKeyEvent& event);
    void OnFilterEnter(wxCommandEvent& event);
    void OnActivated(wxDataViewEvent& event);
    void OnSelectionChanged(wxDataViewEvent& event);
    void OnOk(wxCommandEvent& event);

    std::vector<const ChipDescription*> rows;
    std::vector<const ChipDescription*> shown;
    // Stays selected whenever the filter lets it through.
    const ChipDescription* selected;
};

#endif
