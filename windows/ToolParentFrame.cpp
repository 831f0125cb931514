#include "ToolParentFrame.h"

#include <wx/eventfilter.h>

#include "ToolChildFrame.h"

namespace {
const wxColour kWorkspaceColour(0xAB, 0xAB, 0xAB);
}

// A click anywhere inside a tool window, also on a control that does not
// take the focus, activates that window. Mouse events do not travel to the
// parents, so the layer looks at them before any window does.
class ToolParentFrame::ActivationFilter : public wxEventFilter {
  public:
    explicit ActivationFilter(ToolParentFrame* owner) : frame(owner) { wxEvtHandler::AddFilter(this); }
    ~ActivationFilter() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP || type == wxEVT_MIDDLE_UP) {
            // After the control under the mouse has finished with its click.
            if (frame->pendingRaise) frame->CallAfter(&ToolParentFrame::RaisePending);
            return Event_Skip;
        }
        if (type != wxEVT_LEFT_DOWN && type != wxEVT_RIGHT_DOWN && type != wxEVT_MIDDLE_DOWN)
            return Event_Skip;
        auto* target = wxDynamicCast(event.GetEventObject(), wxWindow);
        // A tool window handles clicks on its own caption and border itself.
        if (dynamic_cast<ToolChildFrame*>(target)) return Event_Skip;
        for (wxWindow* window = target; window && !window->IsTopLevel(); window = window->GetParent()) {
            if (auto* tool = dynamic_cast<ToolChildFrame*>(window)) {
                if (tool->GetToolParent() == frame) frame->ActivateChild(tool, false);
                break;
            }
        }
        return Event_Skip;
    }

  private:
    ToolParentFrame* frame;
};

ToolParentFrame::ToolParentFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style,
                                 const wxString& name)
    : wxFrame(parent, id, title, position, size, style, name),
      clientWindow(new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "client")),
      parkingWindow(new wxWindow(this, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE, "parking")),
      activationFilter(std::make_unique<ActivationFilter>(this)) {
    parkingWindow->Hide();
    clientWindow->SetBackgroundColour(kWorkspaceColour);
    // With two children the frame does not size the client window by itself.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        clientWindow->SetSize(GetClientSize());
        event.Skip();
    });
    clientWindow->SetSize(GetClientSize());
}

ToolParentFrame::~ToolParentFrame() {
    // The tool windows talk to this frame when they go, so they go while it is whole.
    clientWindow->DestroyChildren();
}

std::vector<ToolChildFrame*> ToolParentFrame::GetToolWindows() const {
    std::vector<ToolChildFrame*> tools;
    for (wxWindow* child : clientWindow->GetChildren())
        if (auto* tool = dynamic_cast<ToolChildFrame*>(child)) tools.push_back(tool);
    return tools;
}

void ToolParentFrame::ActivateChild(ToolChildFrame* child, bool raiseNow) {
    if (child != activeChild) {
        ToolChildFrame* previous = activeChild;
        activeChild = child;
        if (previous) previous->Refresh(false);
        if (child) child->Refresh(false);
    }
    if (raiseNow)
        RaiseChild(child);
    else
        pendingRaise = child;
}

void ToolParentFrame::RaisePending() {
    ToolChildFrame* child = pendingRaise;
    pendingRaise = nullptr;
    RaiseChild(child);
}

void ToolParentFrame::RaiseChild(ToolChildFrame* child) {
    if (!child || child->GetParent() != clientWindow ||
        clientWindow->GetChildren().GetLast()->GetData() == child)
        return;
    // The toolkit draws sibling windows in the order they were added and has
    // no call to restack them, so the window is taken out and put back on top.
    wxWindow* focus = wxWindow::FindFocus();
    const bool focusInside = focus && (focus == child || child->IsDescendant(focus));
    child->Reparent(parkingWindow);
    child->Reparent(clientWindow);
    if (focusInside) focus->SetFocus();
}

void ToolParentFrame::ForgetChild(ToolChildFrame* child) {
    if (activeChild == child) activeChild = nullptr;
    if (pendingRaise == child) pendingRaise = nullptr;
}

wxPoint ToolParentFrame::NextCascadePosition() {
    const int step = 24;
    const wxPoint position(4 + step * cascadeStep, 4 + step * cascadeStep);
    cascadeStep = (cascadeStep + 1) % 10;
    return position;
}
