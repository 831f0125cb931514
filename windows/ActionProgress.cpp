#include "ActionProgress.h"

#include <chrono>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

namespace {
constexpr int gaugeRange = 1000;
// Blocks of a fast action come far more often than anyone can see them: the
// field is repainted, and input taken, at most this often in between.
constexpr std::chrono::milliseconds repaintInterval{1000 / 30};

// False for an event whose object is null or no window, because the cast then gives null.
bool IsInside(wxObject* object, wxWindow* window) {
    auto* target = dynamic_cast<wxWindow*>(object);
    return target && (target == window || window->IsDescendant(target));
}

bool IsKeyEvent(wxEventType type) {
    return type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP || type == wxEVT_CHAR;
}

bool IsMouseInput(wxEventType type) {
    return type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP || type == wxEVT_LEFT_DCLICK ||
           type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP || type == wxEVT_RIGHT_DCLICK ||
           type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_UP || type == wxEVT_MIDDLE_DCLICK ||
           type == wxEVT_AUX1_DOWN || type == wxEVT_AUX1_UP || type == wxEVT_AUX2_DOWN ||
           type == wxEVT_AUX2_UP || type == wxEVT_MOUSEWHEEL || type == wxEVT_CONTEXT_MENU;
}
}  // namespace

// Looks at every event before any window does while an action runs.
class ActionProgress::InputFilter : public wxEventFilter {
  public:
    // The toolkit keeps a bare pointer to the filter, so it must be unregistered before the object
    // goes; tying both calls to the lifetime ensures that.
    explicit InputFilter(ActionProgress* owner) : progress(owner) { wxEvtHandler::AddFilter(this); }
    ~InputFilter() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (IsKeyEvent(type)) {
            auto& key = static_cast<wxKeyEvent&>(event);
            if (key.GetKeyCode() == WXK_ESCAPE) {
                // One press may arrive as both event types; the second does no harm, as
                // RequestStop returns once a stop is requested.
                if (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN) progress->RequestStop();
                return Event_Processed;
            }
            return IsInside(event.GetEventObject(), progress->cancelButton) ? Event_Skip : Event_Processed;
        }
        if (IsMouseInput(type)) {
            // The menu bar stays usable: what would start or change something
            // in it is disabled while the action runs.
            if (IsInside(event.GetEventObject(), progress->cancelButton) ||
                dynamic_cast<wxMenuBar*>(event.GetEventObject()))
                return Event_Skip;
            return Event_Processed;
        }
        // Paint, size and other events pass, or the window could not repaint during the action.
        return Event_Skip;
    }

  private:
    ActionProgress* progress;
};

ActionProgress::ActionProgress(wxStatusBar* statusBar, int statusField)
    : wxPanel(statusBar, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "action_progress"),
      statusLine(statusBar),
      field(statusField) {
    Hide();
    statusLine->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        if (IsShown()) PlaceOverField();
        event.Skip();
    });
}

// Defined here, where InputFilter is a complete type, since the unique_ptr has to delete one.
ActionProgress::~ActionProgress() = default;

void ActionProgress::CreateControls() {
    taskText = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, "task");
    gauge = new wxGauge(this, wxID_ANY, gaugeRange, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL,
                        wxDefaultValidator, "gauge");
    cancelButton = new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT,
                                wxDefaultValidator, "cancel");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(taskText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 4);
    row->Add(gauge, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    row->Add(cancelButton, 0, wxEXPAND);
    SetSizer(row);
    cancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RequestStop(); });
}

void ActionProgress::Start() {
    if (!cancelButton) CreateControls();
    stop.Clear();
    running = true;
    task.clear();
    total = 0;
    done = 0;
    filter = std::make_unique<InputFilter>(this);
    cancelButton->Enable();
    ClearOutcome();
    ShowTask();
    PlaceOverField();
    Show();
    Pump();
}

void ActionProgress::Finish(const wxString& outcome) {
    // No last look at the input: the log already shows the action's end, and
    // a click that follows it belongs to what comes next.
    filter.reset();
    Hide();
    running = false;
    statusLine->SetStatusText(outcome, field);
}

void ActionProgress::ClearOutcome() {
    statusLine->SetStatusText(wxEmptyString, field);
}

void ActionProgress::RequestStop() {
    // A request outside a run is ignored, and a second one changes nothing.
    if (!running || stop.IsRequested()) return;
    stop.Request();
    cancelButton->Disable();
    ShowTask();
}

void ActionProgress::Begin(const std::string& taskName, std::size_t taskTotal) {
    task = wxString::FromUTF8(taskName);
    total = taskTotal;
    done = 0;
    ShowTask();
    Pump();
}

void ActionProgress::Advance(std::size_t taskDone) {
    // The count so far, not an increment. It is stored even when the repaint is left out, so the
    // next repaint shows the latest value.
    done = taskDone;
    if (std::chrono::steady_clock::now() < nextPump) return;
    ShowTask();
    Pump();
}

void ActionProgress::End() {
    // Not held to the interval, so the last count stored is shown even if Advance had skipped it.
    ShowTask();
    Pump();
}

void ActionProgress::Pump() {
    Update();
    // Handlers run inside this call, so a stop may already be requested when the report returns to
    // the action.
    wxTheApp->Yield();
    // Measured after the events were handled, so the action gets a full interval however long they
    // took.
    nextPump = std::chrono::steady_clock::now() + repaintInterval;
}

void ActionProgress::PlaceOverField() {
    wxRect area;
    // If the field has no rectangle to give, the panel keeps its old place.
    if (statusLine->GetFieldRect(field, area)) SetSize(area);
    Layout();
}

void ActionProgress::ShowTask() {
    if (!gauge) return;  // no action has started yet
    const int value = total == 0 ? 0 : static_cast<int>(static_cast<double>(done) * gaugeRange / total);
    if (gauge->GetValue() != value) gauge->SetValue(value);
    wxString text = stop.IsRequested() ? wxString("Cancelling") : task;
    if (!stop.IsRequested() && total > 0) text += wxString::Format(" %d%%", value / (gaugeRange / 100));
    if (taskText->GetLabel() != text) {
        taskText->SetLabel(text);
        Layout();
    }
}
