// A main frame whose client area (between menu bar and status line) holds
// tool windows drawn by us: overlapping child frames with caption, close box
// and resize border that keep exactly the place and size they are given.
#ifndef BEXIL_TOOL_PARENT_FRAME_H
#define BEXIL_TOOL_PARENT_FRAME_H

#include <memory>
#include <vector>

#include <wx/frame.h>

class ToolChildFrame;

class ToolParentFrame : public wxFrame {
  public:
    ToolParentFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                    const wxSize& size, long style, const wxString& name);
    ~ToolParentFrame() override;

    // The window that the tool windows are children of; it fills the client area.
    wxWindow* GetClientWindow() const { return clientWindow; }
    std::vector<ToolChildFrame*> GetToolWindows() const;
    ToolChildFrame* GetActiveChild() const { return activeChild; }

    // Shows the tool window's caption as the active one and brings the
    // window to the top at once (raiseNow) or when the mouse button that
    // activated it is released, so that a click on a control inside it is not
    // disturbed.
    void ActivateChild(ToolChildFrame* child, bool raiseNow = true);
    // Brings the tool window above all others.
    void RaiseChild(ToolChildFrame* child);
    // Called by a tool window that goes away.
    void ForgetChild(ToolChildFrame* child);
    // Where a tool window goes when its creator leaves the place to the layer.
    wxPoint NextCascadePosition();

  private:
    class ActivationFilter;
    void RaisePending();
    wxWindow* clientWindow;
    // Hidden; a tool window passes through it to come to the top.
    wxWindow* parkingWindow;
    ToolChildFrame* activeChild = nullptr;
    ToolChildFrame* pendingRaise = nullptr;
    int cascadeStep = 0;
    std::unique_ptr<ActivationFilter> activationFilter;
};

#endif
