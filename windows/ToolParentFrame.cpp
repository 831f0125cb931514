#include "ToolParentFrame.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/eventfilter.h>
#include <wx/utils.h>

#include "MenuAccelerator.h"
#include "StatusLine.h"
#include "ToolChildFrame.h"
#include "ToolPlacement.h"

namespace {
const wxColour kWorkspaceColour(0xAB, 0xAB, 0xAB);

ToolChildFrame* ToolWindowOf(wxWindow* window) {
    for (; window && !window->IsTopLevel(); window = window->GetParent())
        if (auto* tool = dynamic_cast<ToolChildFrame*>(window)) return tool;
    return nullptr;
}

bool HoldsFocus(wxWindow* window) {
    wxWindow* focus = wxWindow::FindFocus();
    return focus && (focus == window || window->IsDescendant(focus));
}

// The control that a click on `target` gives the keyboard to: the target or
// the nearest of its parents inside the tool window that takes the focus.
wxWindow* FocusTargetOfClick(wxWindow* target, ToolChildFrame* tool) {
    for (wxWindow* window = target; window && window != tool; window = window->GetParent())
        if (window->IsFocusable()) return window;
    return nullptr;
}
}  // namespace

// Mouse events do not travel to the parents, so the layer looks at them
// before any window does (and at the keys, which end the following of the
// client area as a press does): a press anywhere inside a tool window, also on a
// control that does not take the focus itself, activates that window and
// gives the keyboard to the control under the mouse; and a press on a tool
// window's border that a child control received (some reach into it) still
// resizes the window.
class ToolParentFrame::InputFilter : public wxEventFilter {
  public:
    explicit InputFilter(ToolParentFrame* owner) : frame(owner) { wxEvtHandler::AddFilter(this); }
    ~InputFilter() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if ((IsPress(type) || type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN) &&
            IsInside(event.GetEventObject()))
            frame->StopFollowingArea();
        if (type == wxEVT_LEFT_UP || type == wxEVT_RIGHT_UP || type == wxEVT_MIDDLE_UP) {
            // After the control under the mouse has finished with its click.
            if (frame->pendingRaise) frame->CallAfter(&ToolParentFrame::RaisePending);
            return Event_Skip;
        }
        const bool left = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK;
        if (!left && type != wxEVT_RIGHT_DOWN && type != wxEVT_MIDDLE_DOWN) return Event_Skip;
        auto* target = wxDynamicCast(event.GetEventObject(), wxWindow);
        // A tool window handles presses on its own caption and border itself.
        if (dynamic_cast<ToolChildFrame*>(target)) return Event_Skip;
        ToolChildFrame* tool = ToolWindowOf(target);
        if (!tool || tool->GetToolParent() != frame) return Event_Skip;
        if (left && tool->PressFrame()) return Event_Processed;
        frame->ActivateChild(tool, false);
        if (left) {
            wxWindow* control = FocusTargetOfClick(target, tool);
            if (!control)
                tool->FocusContent();
            else if (!HoldsFocus(control))
                control->SetFocus();
        }
        return Event_Skip;
    }

  private:
    static bool IsPress(wxEventType type) {
        return type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_RIGHT_DOWN ||
               type == wxEVT_RIGHT_DCLICK || type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_DCLICK;
    }
    bool IsInside(wxObject* object) const {
        auto* window = wxDynamicCast(object, wxWindow);
        return window && wxGetTopLevelParent(window) == frame;
    }

    ToolParentFrame* frame;
};

ToolParentFrame::ToolParentFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style,
                                 const wxString& name)
    : wxFrame(parent, id, title, position, size, style, name),
      clientWindow(new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "client")),
      parkingWindow(new wxWindow(this, wxID_ANY, wxDefaultPosition, wxSize(1, 1), wxBORDER_NONE, "parking")),
      inputFilter(std::make_unique<InputFilter>(this)) {
    parkingWindow->Hide();
    clientWindow->SetBackgroundColour(kWorkspaceColour);
    Bind(wxEVT_SIZE, &ToolParentFrame::OnSize, this);
    // The client area is painted only once the X server shows the frame.
    clientWindow->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(clientWindow);  // the workspace colour is the background's
        onScreen = true;
    });
    Bind(wxEVT_CHAR_HOOK, &ToolParentFrame::OnCharHook, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        defaultAttributes.reset();
        event.Skip();
    });
    clientWindow->SetSize(GetClientSize());
}

wxVisualAttributes ToolParentFrame::GetDefaultAttributes() const {
    if (!defaultAttributes) defaultAttributes = wxFrame::GetDefaultAttributes();
    return *defaultAttributes;
}

ToolParentFrame::~ToolParentFrame() {
    // The tool windows talk to this frame when they go, so they go while it is whole.
    clientWindow->DestroyChildren();
}

void ToolParentFrame::OnSize(wxSizeEvent& event) {
    // With two children the frame does not size the client window by itself.
    const wxSize area = GetClientSize();
    clientWindow->SetSize(area);
    // An area that could not hold the smallest tool window is one the frame
    // passes through while the window system sizes it.
    const bool holdsWindow = area.x >= kMinimumToolSize.x && area.y >= kMinimumToolSize.y;
    if (followingArea && holdsWindow)
        for (ToolChildFrame* tool : toolWindows) tool->ApplyPlaceRule();
    event.Skip();
}

wxStatusBar* ToolParentFrame::OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) {
    auto* line = new StatusLine(this, id, style, name);
    line->SetFieldsCount(number);
    return line;
}

bool ToolParentFrame::TryBefore(wxEvent& event) {
    if (event.GetEventType() == wxEVT_MENU) StopFollowingArea();
    return wxFrame::TryBefore(event);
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

void ToolParentFrame::SwitchToolWindow(bool forward) {
    std::vector<ToolChildFrame*> shown;
    for (ToolChildFrame* tool : toolWindows)
        if (tool->IsShown()) shown.push_back(tool);
    if (shown.empty()) return;
    const auto active = std::find(shown.begin(), shown.end(), activeChild);
    ToolChildFrame* next = nullptr;
    if (active == shown.end()) {
        next = forward ? shown.front() : shown.back();
    } else {
        const std::size_t count = shown.size();
        const std::size_t index = static_cast<std::size_t>(active - shown.begin());
        next = shown[(index + (forward ? 1 : count - 1)) % count];
    }
    next->KeepCaptionReachable();
    ActivateChild(next, true);
    next->FocusContent();
}

void ToolParentFrame::AddToolWindow(ToolChildFrame* child) {
    toolWindows.push_back(child);
}

void ToolParentFrame::FocusArrived(ToolChildFrame* child) {
    if (child == activeChild && pendingRaise != child) return;
    ActivateChild(child, false);
    // Raised once a click that brought the focus is over; for the keyboard
    // at once, but not from inside the focus change.
    if (!wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY)) CallAfter(&ToolParentFrame::RaisePending);
}

void ToolParentFrame::ForgetChild(ToolChildFrame* child) {
    toolWindows.erase(std::remove(toolWindows.begin(), toolWindows.end(), child), toolWindows.end());
    if (activeChild == child) activeChild = nullptr;
    if (pendingRaise == child) pendingRaise = nullptr;
}

wxPoint ToolParentFrame::NextCascadePosition() {
    const int step = 24;
    const wxPoint position(4 + step * cascadeStep, 4 + step * cascadeStep);
    cascadeStep = (cascadeStep + 1) % 10;
    return position;
}

void ToolParentFrame::OnCharHook(wxKeyEvent& event) {
    // Seen before the focused control and the menu accelerators.
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    const bool switchKey = key == WXK_TAB || key == WXK_F6;
    if (switchKey && (modifiers == wxMOD_CONTROL || modifiers == (wxMOD_CONTROL | wxMOD_SHIFT))) {
        SwitchToolWindow(modifiers == wxMOD_CONTROL);
        return;
    }
    // A function key goes to the menus before the focused control: GTK's text
    // view, for one, takes F7 for itself. A disabled item takes its key all
    // the same.
    if (key >= WXK_F1 && key <= WXK_F24) {
        const int command = FindMenuAccelerator(GetMenuBar(), key, modifiers);
        if (command != wxID_NONE) {
            ProcessCommand(command);
            return;
        }
    }
    event.Skip();
}
