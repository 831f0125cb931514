// The running action in the status line: its task, a gauge and a Cancel
// button over the message field from Start to Finish. The action runs on the
// GUI thread and reports its blocks here; at each report the window repaints
// and takes input, of which only Esc (whichever window has the focus) and the
// Cancel button act: both ask the action to stop at its next block. Other
// keys and clicks are swallowed, so nothing can start another action or
// change what the running one works on.
#ifndef BEXIL_ACTION_PROGRESS_H
#define BEXIL_ACTION_PROGRESS_H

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
    // Covers the given field of the status line while an action runs.
    ActionProgress(wxStatusBar* statusLine, int field);
    ~ActionProgress() override;

    // An action begins: the line shows and input is limited to Esc and Cancel.
    void Start();
    // The action ended: input that came meanwhile is dropped, the line hides.
    void Finish();
    bool IsRunning() const { return running; }

    const StopRequest& Stop() const { return stop; }
    // What Esc and the Cancel button do.
    void RequestStop();

    void Begin(const wxString& task, std::size_t total) override;
    void Advance(std::size_t done) override;
    void End() override;

    wxStaticText* taskText;
    wxGauge* gauge;
    wxButton* cancelButton;

  private:
    class InputFilter;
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
};

#endif
