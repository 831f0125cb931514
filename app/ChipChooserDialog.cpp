/*
 * Keeps two lists of chips: rows, the full set given by the caller, and shown, the part that
 * passes the filter. The list control is filled from shown in the same order, so a row number in
 * the control is an index into shown, and Chosen turns one into the other. A change of the text
 * runs ApplyFilter, which rebuilds shown and the control and picks a row through SelectRow; the
 * movement keys go to SelectRow directly. Enter, a double click and OK all end in Choose, which
 * closes the dialog only when a chip is selected.
 */
#include "ChipChooserDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AccessibleName.h"
#include "ChipCatalogue.h"
#include "ChipRowText.h"

namespace {
// The filter must already be in lower case. An empty one is contained in any text, so it lets each
// chip through.
bool Matches(const ChipDescription& chip, const wxString& lowerCaseFilter) {
    return wxString(chip.name).Lower().Contains(lowerCaseFilter) ||
           wxString(chip.family).Lower().Contains(lowerCaseFilter);
}
}  // namespace

ChipChooserDialog::ChipChooserDialog(wxWindow* parent, const std::vector<const ChipDescription*>& chips,
                                     const ChipDescription* current)
    : wxDialog(parent, wxID_ANY, "Choose Chip", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "chip_chooser"),
      rows(chips),
      selected(current) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "Chip name or family:"), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    filter = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxTE_PROCESS_ENTER, wxDefaultValidator, "filter");
    filter->SetHint("type to filter");
    SetAccessibleName(filter, "Filter");
    column->Add(filter, 0, wxEXPAND | wxALL, 8);

    list = new wxDataViewListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(560, 320),
                                  wxDV_SINGLE | wxDV_ROW_LINES, wxDefaultValidator);
    list->SetName("chips");
    list->AppendTextColumn("Name", wxDATAVIEW_CELL_INERT, 110);
    list->AppendTextColumn("Family", wxDATAVIEW_CELL_INERT, 190);
    list->AppendTextColumn("Bus", wxDATAVIEW_CELL_INERT, 90);
    list->AppendTextColumn("Size", wxDATAVIEW_CELL_INERT, 150);
    SetAccessibleName(list, "Chips");
    column->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(column);

    filter->Bind(wxEVT_TEXT, &ChipChooserDialog::OnFilterText, this);
    filter->Bind(wxEVT_KEY_DOWN, &ChipChooserDialog::OnFilterKey, this);
    filter->Bind(wxEVT_TEXT_ENTER, &ChipChooserDialog::OnFilterEnter, this);
    list->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &ChipChooserDialog::OnActivated, this);
    list->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &ChipChooserDialog::OnSelectionChanged, this);
    Bind(wxEVT_BUTTON, &ChipChooserDialog::OnOk, this, wxID_OK);

    // The first fill also sets the OK button's state, so the buttons must exist by now.
    ApplyFilter();
    filter->SetFocus();
}

const ChipDescription* ChipChooserDialog::Chosen() const {
    const int row = list->GetSelectedRow();
    if (row == wxNOT_FOUND || row >= static_cast<int>(shown.size())) return nullptr;
    return shown[static_cast<std::size_t>(row)];
}

void ChipChooserDialog::ApplyFilter() {
    const wxString text = filter->GetValue().Strip(wxString::both).Lower();
    shown.clear();
    for (const ChipDescription* chip : rows)
        if (Matches(*chip, text)) shown.push_back(chip);

    list->DeleteAllItems();
    for (const ChipDescription* chip : shown) {
        wxVector<wxVariant> cells;
        cells.push_back(wxString(chip->name));
        cells.push_back(wxString(chip->family));
        cells.push_back(ChipCatalogue::BusName(chip->bus));
        cells.push_back(MemorySizeText(*chip));
        list->AppendItem(cells);
    }
    // Found by address. A chip still shown keeps its selection, say row 3 of 5; one filtered out
    // gives way to row 0. An empty list leaves selected as it was, so the chip can be found again
    // when the filter widens.
    const auto at = std::find(shown.begin(), shown.end(), selected);
    SelectRow(shown.empty() ? wxNOT_FOUND : at == shown.end() ? 0 : static_cast<int>(at - shown.begin()));
}

void ChipChooserDialog::SelectRow(int row) {
    if (row == wxNOT_FOUND) {
        list->UnselectAll();
    } else {
        list->SelectRow(static_cast<unsigned>(row));
        list->EnsureVisible(list->RowToItem(row));
        selected = shown[static_cast<std::size_t>(row)];
    }
    UpdateOkButton();
}

void ChipChooserDialog::UpdateOkButton() {
    if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(Chosen() != nullptr);
}

void ChipChooserDialog::Choose() {
    // Enter and a double click get here without the OK button, so its disabled state does not
    // cover them.
    if (!Chosen()) return;
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}

void ChipChooserDialog::OnFilterText(wxCommandEvent&) {
    ApplyFilter();
}

// Keys that move the selection are not skipped, so they stay out of the text field; the rest are,
// and reach it as usual.
void ChipChooserDialog::OnFilterKey(wxKeyEvent& event) {
    const int count = static_cast<int>(shown.size());
    const int page = 10;
    int step = 0;
    switch (event.GetKeyCode()) {
        case WXK_UP:
        case WXK_NUMPAD_UP:
            step = -1;
            break;
        case WXK_DOWN:
        case WXK_NUMPAD_DOWN:
            step = 1;
            break;
        case WXK_PAGEUP:
        case WXK_NUMPAD_PAGEUP:
            step = -page;
            break;
        case WXK_PAGEDOWN:
        case WXK_NUMPAD_PAGEDOWN:
            step = page;
            break;
        default:
            event.Skip();
            return;
    }
    // Clamping between 0 and -1 would be undefined, so an empty list stops here.
    if (count == 0) return;
    const int row = list->GetSelectedRow();
    // With 25 rows, Page Up from row 3 gives -7, clamped to 0, and Page Down from row 20 gives 30,
    // clamped to 24.
    SelectRow(row == wxNOT_FOUND ? 0 : std::clamp(row + step, 0, count - 1));
}

void ChipChooserDialog::OnFilterEnter(wxCommandEvent&) {
    Choose();
}

void ChipChooserDialog::OnActivated(wxDataViewEvent&) {
    Choose();
}

void ChipChooserDialog::OnSelectionChanged(wxDataViewEvent&) {
    if (const ChipDescription* chip = Chosen()) selected = chip;
    UpdateOkButton();
}

// Not skipped, so the dialog's own OK handling does not close it as well.
void ChipChooserDialog::OnOk(wxCommandEvent&) {
    Choose();
}
