/*
 * Ties the hex editor commands to whichever memory window is active. A command looks up the active
 * editor at the moment it arrives, and idle events bring the items and the first status field up
 * to date, so a memory window need not report its changes here.
 */
#include "EditMenu.h"

#include <wx/menu.h>

#include "HexEdit.h"
#include "MemoryWindow.h"
#include "ToolParentFrame.h"

EditMenu::EditMenu(ToolParentFrame* parent) : menu(new wxMenu), frame(parent) {
    AppendHexEditCommands(menu);
    for (int command = HEX_EDIT_UNDO; command <= HEX_EDIT_LAST_COMMAND; ++command)
        menu->Enable(command, false);
    frame->Bind(wxEVT_MENU, &EditMenu::OnCommand, this, HEX_EDIT_UNDO, HEX_EDIT_LAST_COMMAND);
    frame->Bind(wxEVT_IDLE, &EditMenu::OnIdle, this);
}

HexEdit* EditMenu::ActiveEditor() const {
    auto* window = dynamic_cast<MemoryWindow*>(frame->GetActiveChild());
    if (!window || !window->IsShown()) return nullptr;
    return window->hexEdit;
}

void EditMenu::OnCommand(wxCommandEvent& event) {
    if (HexEdit* editor = ActiveEditor()) editor->RunCommand(event.GetId());
}

void EditMenu::OnIdle(wxIdleEvent& event) {
    Update();
    event.Skip();
}

void EditMenu::Update() {
    HexEdit* editor = ActiveEditor();
    for (int command = HEX_EDIT_UNDO; command <= HEX_EDIT_LAST_COMMAND; ++command) {
        const bool enable = editor && editor->CanRun(command);
        if (menu->IsEnabled(command) != enable) menu->Enable(command, enable);
    }
    const wxString status = editor ? editor->StatusText() : wxString();
    // Idle events come often. An unchanged text is not set again, so other text put in this field
    // stays until the editor's own text changes.
    if (status == shownStatus) return;
    shownStatus = status;
    frame->SetStatusText(status, 0);
}
