// How the application shows a chip's actions: the Action window's button
// label, the Action menu's item with its accelerator, and how many columns
// the window lays the buttons out in.
#ifndef BEXIL_ACTION_LABELS_H
#define BEXIL_ACTION_LABELS_H

#include "ChipDescription.h"

struct ActionLabels {
    const char* button;  // "Write"
    const char* menu;    // "&Write\tF5"
};

ActionLabels LabelsOf(ActionKind kind);

// The EEPROMs' three buttons side by side; a flash's four and a
// thermometer's one in a column.
int ActionColumnsOf(const ChipDescription& chip);

#endif
