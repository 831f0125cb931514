// The device's actions as a grid of push buttons. A button carries the same
// command identifier as its Action-menu item, so both run the same handler.
// Tab and Shift+Tab, Left and Right move the keyboard along the buttons that
// are enabled, round from the last to the first; Up and Down to the button
// above or below.
#ifndef BEXIL_ACTION_WINDOW_H
#define BEXIL_ACTION_WINDOW_H

#include <vector>

#include "ToolChildFrame.h"

class wxButton;
class wxPanel;

class ActionWindow : public ToolChildFrame {
  public:
    ActionWindow(ToolParentFrame* parent, const wxString& title, const wxPoint& position, const wxSize& size,
                 wxMenuItem* item, int columns);
    ~ActionWindow() override;

    void AddButton(int id, const wxString& label);
    // Buttons of equal size in `columns` columns, about a sixth of each
    // dimension spent on equal gaps.
    void LayoutButtons();

    int columns;
    std::vector<wxButton*> buttons;
    wxPanel* panel;

  private:
    // Where button i of n goes in the client area as it is.
    wxRect ButtonPlace(int i, int n) const;
    void OnSize(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);
    // The index of the button `step` places on from button i, wrapping round
    // or not; i when there is none to go to.
    int NextButton(int i, int step, bool wrap) const;
    wxDECLARE_EVENT_TABLE();
};

#endif
