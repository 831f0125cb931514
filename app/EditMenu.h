// The Edit menu of the main frame: the hex editor's commands for the memory
// window that is active, enabled only while one is. While a memory window is
// active, the first field of the status line says where its cursor is, what
// is selected and the value of the word under the cursor.
#ifndef BEXIL_EDIT_MENU_H
#define BEXIL_EDIT_MENU_H

#include <wx/event.h>
#include <wx/string.h>

class HexEdit;
class ToolParentFrame;
class wxMenu;

class EditMenu {
  public:
    // Builds the menu (the caller puts it in the menu bar) and binds its commands on the frame.
    explicit EditMenu(ToolParentFrame* frame);
    EditMenu(const EditMenu&) = delete;
    EditMenu& operator=(const EditMenu&) = delete;

    wxMenu* menu;

    // The editor of the active, shown memory window; null when there is none.
    HexEdit* ActiveEditor() const;
    // The items' enabled state and the status line as they are now.
    void Update();

  private:
    void OnCommand(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);

    ToolParentFrame* frame;
    wxString shownStatus;
};

#endif
