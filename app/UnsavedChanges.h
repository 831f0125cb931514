// The question before the memories of a device are thrown away (leaving the
// program, changing the device) while they hold changes that were neither
// written to the chip nor saved.
#ifndef BEXIL_UNSAVED_CHANGES_H
#define BEXIL_UNSAVED_CHANGES_H

class Device;
class wxWindow;

// Asks once: Save (the file dialog; going on only when the memories were
// saved), Discard or Cancel. True when the caller may go on; true at once
// when there are no such changes.
bool ConfirmLeavingChanges(wxWindow* parent, Device* device);

#endif
