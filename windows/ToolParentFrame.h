// A main frame whose client area (between menu bar and status line) holds
// tool windows drawn by us: overlapping child frames with caption, close box
// and resize border that keep exactly the place and size they are given.
//
// The layer does for its tool windows what a platform's multi-window layer
// would: a click anywhere in a tool window activates and raises it and gives
// the keyboard focus to the control clicked; the window that gets the focus
// becomes the active one; Ctrl+Tab and Ctrl+F6 (with Shift: backwards) move
// to the next visible tool window, in the order they were created, and focus
// its content.
#ifndef BEXIL_TOOL_PARENT_FRAME_H
#define BEXIL_TOOL_PARENT_FRAME_H

#include <memory>
#include <optional>
#include <vector>

#include <wx/frame.h>

class ActionProgress;
class ToolChildFrame;

class ToolParentFrame : public wxFrame {
  public:
    ToolParentFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                    const wxSize& size, long style, const wxString& name);
    ~ToolParentFrame() override;

    // The window that the tool windows are children of; it fills the client area.
    wxWindow* GetClientWindow() const { return clientWindow; }
    // The size of the area the tool windows live in.
    wxSize GetToolAreaSize() const { return GetClientSize(); }
    std::vector<ToolChildFrame*> GetToolWindows() const;
    ToolChildFrame* GetActiveChild() const { return activeChild; }

    // Shows the tool window's caption as the active one and brings the
    // window to the top at once (raiseNow) or when the mouse button that
    // activated it is released, so that a click on a control inside it is not
    // disturbed.
    void ActivateChild(ToolChildFrame* child, bool raiseNow = true);
    // Brings the tool window above all others.
    void RaiseChild(ToolChildFrame* child);
    // Activates the next (or previous) shown tool window after the active one,
    // brings it into reach and on top, and gives the keyboard to its content.
    void SwitchToolWindow(bool forward);

    // Called by a tool window when it is created, when the keyboard focus
    // comes into it, and when it goes away.
    void AddToolWindow(ToolChildFrame* child);
    void FocusArrived(ToolChildFrame* child);
    void ForgetChild(ToolChildFrame* child);
    // Where a tool window goes when its creator leaves the place to the layer.
    wxPoint NextCascadePosition();

    // A new frame is resized by the window system, sometimes several times
    // and through sizes that are not its own (a frame 4 pixels wide, one
    // without its decorations or its status line), before it settles. Until
    // the user first presses a key or a mouse button in the frame or chooses
    // a command, the tool windows therefore take their places again by their
    // place rules whenever the client area changes size: the layout the user
    // finds is the one for the area as it settled.
    bool IsFollowingArea() const { return followingArea; }
    void StopFollowingArea() { followingArea = false; }
    // Whether the client area has been drawn on screen; before, its size is
    // an estimate and no place taken from it is one the user has seen.
    bool IsToolAreaOnScreen() const { return onScreen; }

    // The running action's line in the status line; none without a status line.
    ActionProgress* actionProgress = nullptr;

    // The frame's look as the theme gives it, asked of the toolkit once (and
    // again after a change of the system colours): every paint of the frame
    // asks for its font and colours.
    wxVisualAttributes GetDefaultAttributes() const override;

  protected:
    bool TryBefore(wxEvent& event) override;
    // A status line that accessibility tools can read.
    wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override;

  private:
    class InputFilter;
    void OnSize(wxSizeEvent& event);
    void RaisePending();
    void OnCharHook(wxKeyEvent& event);
    wxWindow* clientWindow;
    // Hidden; a tool window passes through it to come to the top.
    wxWindow* parkingWindow;
    // In the order of creation, which is the order of keyboard switching.
    std::vector<ToolChildFrame*> toolWindows;
    ToolChildFrame* activeChild = nullptr;
    ToolChildFrame* pendingRaise = nullptr;
    int cascadeStep = 0;
    mutable std::optional<wxVisualAttributes> defaultAttributes;
    bool followingArea = true;
    bool onScreen = false;
    std::unique_ptr<InputFilter> inputFilter;
};

#endif
