// The action field of the status line, a field of its own: while an action
// runs, its task, a gauge and a Cancel button cover the field, which holds no
// text then; once the action has ended, the field says how it ended until the
// next one starts. The action runs on the GUI thread and reports its blocks
// here; at a report, at most 30 times a second, the window repaints and takes
// input, of which only Esc (whichever window has the focus) and the Cancel
// button act: both ask the action to stop at its next block. Other keys and clicks are swallowed, so
// nothing can start another action or change what the running one works on.
#ifndef BEXIL_ACTION_PROGRESS_H
#define BEXIL_ACTION_PROGRESS_H

#include <chrono>
#include <memory>

#include <wx/panel.h>

#include "ProgressSink.h"
#include "StopRequest.h"

class wxButton;
class wxGauge;
class wxStaticText;
class wxStatusBar;

class ActionProgress : public wxPanel, public ProgressSink {
  public:
    // Owns the given field of the status line.
    ActionProgress(wxStatusBar* statusLine, int field);
    ~ActionProgress() override;

    // An action begins: the last outcome goes, the gauge shows and input is
    // limited to Esc and Cancel.
    void Start();
    // The action ended: input that came meanwhile is dropped, the gauge hides
    // and the field shows the outcome, the action's last log line.
    void Finish(const wxString& outcome);
    // Empties the field, when what it says no longer applies.
    void ClearOutcome();
    bool IsRunning() const { return running; }

    const StopRequest& Stop() const { return stop; }
    // What Esc and the Cancel button do.
    void RequestStop();

    void Begin(const std::string& task, std::size_t total) override;
    void Advance(std::size_t done) override;
    void End() override;

    // Made when the first action starts; null before.
    wxStaticText* taskText = nullptr;
    wxGauge* gauge = nullptr;
    wxButton* cancelButton = nullptr;

  private:
    class InputFilter;
    void CreateControls();
    // Repaints and handles the input that arrived.
    void Pump();
    void PlaceOverField();
    void ShowTask();

    wxStatusBar* statusLine;
    int field;
    StopRequest stop;
    std::unique_ptr<InputFilter> filter;
    bool running = false;
    wxString task;
    std::size_t total = 0;
    std::size_t done = 0;
    // Advance repaints only from then on.
    std::chrono::steady_clock::time_point nextPump;
};

#endif
