// Running wx inside a gtest process: one start per process, asserts and
// unexpected modal dialogs become test failures, events are pumped on demand.
//
// Include this header (not <wx/testing.h> directly) to answer modal dialogs
// with wxTEST_DIALOG: a dialog that was not expected fails the test.
#ifndef BEXIL_TEST_WX_HARNESS_H
#define BEXIL_TEST_WX_HARNESS_H

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/log.h>
#include <wx/modalhook.h>

class GTestModalHook;
class wxImage;
class wxPaintEvent;
class wxWindow;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook {
  public:
    GTestModalHook(const char* sourceFile = nullptr, int sourceLine = 0, const char* function = nullptr)
        : wxTestingModalHook(sourceFile, sourceLine, function), file(sourceFile), line(sourceLine) {}

  protected:
    void ReportFailure(const wxString& message) override;

  private:
    const char* file;
    int line;
};

// Starts wx with an application object that wx then owns. Call once per process.
bool StartWx(int& argc, char** argv, wxApp* app);
// Destroys what is left of the windows and shuts wx down.
void StopWx();

// Processes pending events for about the given time.
void Pump(int milliseconds = 30);
// Processes events until the condition holds; false on time-out.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 5000);
void DestroyTopLevelWindows();
// A real mouse drag (XTest) from one screen point to another in a few steps.
void DragOnScreen(const wxPoint& from, const wxPoint& to);
// What the X server shows in a rectangle of the screen (the toolkit's own
// screen reading does not see what other windows drew, and has every window
// drawn again). Black where it cannot be read.
wxImage ScreenImage(const wxRect& area);

// Counts, while it exists, the paints that a window receives while a
// condition holds (every paint without one). A picture of the screen taken
// once the count has grown shows what that paint drew. The window must
// outlive the count.
class PaintCount {
  public:
    explicit PaintCount(wxWindow* watched, std::function<bool()> condition = nullptr);
    ~PaintCount();
    PaintCount(const PaintCount&) = delete;
    PaintCount& operator=(const PaintCount&) = delete;

    int Count() const { return count; }

  private:
    void OnPaint(wxPaintEvent& event);

    wxWindow* window;
    std::function<bool()> when;
    int count = 0;
};

// Collects wx log messages of at least the given level while it exists.
class LogCapture : public wxLog {
  public:
    LogCapture();
    ~LogCapture() override;
    std::vector<std::string> errors;
    std::vector<std::string> all;

  protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

  private:
    wxLog* previous;
};

#endif
