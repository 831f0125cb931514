#include "RealModalDialog.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <utility>

#include <wx/dialog.h>
#include <wx/evtloop.h>

#include "WxTestHarness.h"

RealModalDialog::RealModalDialog(std::function<void(wxDialog*)> driver) : drive(std::move(driver)) {
    Register();
}

RealModalDialog::~RealModalDialog() {
    Unregister();
}

namespace {
// What ShowModal does to the other windows of the program: GTK's modal flag,
// through the GTK that wx has loaded (the tests are built without its
// headers). Disabling the windows instead would take the keyboard focus from
// the one that held it.
void SetModal(wxDialog* dialog, bool modal) {
    using SetWindowModal = void (*)(void* window, int modal);
    const auto setModal = reinterpret_cast<SetWindowModal>(dlsym(RTLD_DEFAULT, "gtk_window_set_modal"));
    ASSERT_NE(setModal, nullptr) << "not GTK";
    setModal(dialog->GetHandle(), modal ? 1 : 0);
}
}  // namespace

int RealModalDialog::Enter(wxDialog* dialog) {
    if (ran) return wxID_NONE;
    ran = true;
    // ShowModal's own loop would run inside the test's wxYield, where drive
    // could not pump events; a loop of its own can.
    wxGUIEventLoop loop;
    dialog->SetReturnCode(wxID_NONE);
    SetModal(dialog, true);
    dialog->Show();
    dialog->CallAfter([this, dialog, &loop] {
        drive(dialog);
        if (!PumpUntil([dialog] { return !dialog->IsShown(); })) {
            ADD_FAILURE() << "the dialog \"" << dialog->GetTitle() << "\" is still open";
            dialog->Hide();
            dialog->SetReturnCode(wxID_CANCEL);
        }
        loop.Exit();
    });
    loop.Run();
    SetModal(dialog, false);
    return dialog->GetReturnCode() == wxID_NONE ? wxID_CANCEL : dialog->GetReturnCode();
}
