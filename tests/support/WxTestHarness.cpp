/*
 * Starts and stops wx inside a test program, runs its events while a test waits, and offers
 * helpers to observe painting, logging and the screen and to drag the mouse. StartWx routes
 * asserts and unexpected dialogs into test failures; StopWx undoes this in reverse, and every
 * successful start needs it.
 */
#include "WxTestHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

void GTestModalHook::ReportFailure(const wxString& message) {
    ADD_FAILURE_AT(file ? file : __FILE__, file ? line : __LINE__) << message.ToStdString();
}

namespace {
// Answers every modal dialog that no test expected, so a headless run never hangs.
class LastResortModalHook : public wxModalDialogHook {
  protected:
    // Returning anything but wxID_NONE keeps the dialog from showing. Hooks registered later are
    // asked first, so this one sees only what a test's own hooks let through.
    int Enter(wxDialog* dialog) override {
        std::string what = dialog->GetTitle().ToStdString();
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            what += ": " + box->GetMessage().ToStdString();
        ADD_FAILURE() << "unexpected modal dialog " << what;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

LastResortModalHook* lastResort = nullptr;

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.ToStdString().c_str(), line)
        << "wx assert in " << func.ToStdString() << ": " << cond.ToStdString() << " " << msg.ToStdString();
}
}  // namespace

bool StartWx(int& argc, char** argv, wxApp* app) {
    wxApp::SetInstance(app);
    if (!wxEntryStart(argc, argv)) return false;
    wxSetAssertHandler(FailOnAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    lastResort = new LastResortModalHook;
    // Registered before OnInit runs, so a dialog during start-up is answered too.
    lastResort->Register();
    return wxTheApp->CallOnInit();
}

void StopWx() {
    // Windows go first, while the application object and the last-resort hook still exist to
    // handle what their closing brings.
    DestroyTopLevelWindows();
    if (wxTheApp) wxTheApp->OnExit();
    if (lastResort) {
        lastResort->Unregister();
        delete lastResort;
        lastResort = nullptr;
    }
    wxEntryCleanup();
}

// Yields at least once, even for zero milliseconds.
void Pump(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    do {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
}

// Tests the condition before the first yield, so one that already holds returns true without
// handling any events.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void DestroyTopLevelWindows() {
    while (!wxTopLevelWindows.empty()) {
        wxWindow* window = wxTopLevelWindows.GetFirst()->GetData();
        window->Destroy();
        // Destroy() only schedules the deletion; let it happen.
        if (wxTheApp) wxTheApp->ProcessIdle();
        // If the idle pass did not delete the window, it is deleted directly; otherwise the loop
        // would meet the same window again without end.
        if (!wxTopLevelWindows.empty() && wxTopLevelWindows.GetFirst()->GetData() == window) delete window;
    }
    Pump(10);
}

PaintCount::PaintCount(wxWindow* watched, std::function<bool()> condition)
    : window(watched), when(std::move(condition)) {
    window->Bind(wxEVT_PAINT, &PaintCount::OnPaint, this);
}

PaintCount::~PaintCount() {
    // The watched window must outlive this object, since the handler is unbound through its
    // pointer.
    window->Unbind(wxEVT_PAINT, &PaintCount::OnPaint, this);
}

void PaintCount::OnPaint(wxPaintEvent& event) {
    // Without a condition every paint counts. Skip then lets the window's own handler do the
    // painting.
    if (!when || when()) ++count;
    event.Skip();
}

LogCapture::LogCapture() : previous(wxLog::SetActiveTarget(this)) {}

LogCapture::~LogCapture() {
    wxLog::SetActiveTarget(previous);
}

void LogCapture::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) {
    all.push_back(message.ToStdString());
    // wx numbers its levels from the most severe upwards, so this takes fatal errors and errors
    // but not warnings.
    if (level <= wxLOG_Error) errors.push_back(message.ToStdString());
}

void DragOnScreen(const wxPoint& from, const wxPoint& to) {
    wxUIActionSimulator mouse;
    mouse.MouseMove(from);
    Pump(20);
    mouse.MouseDown();
    Pump(20);
    const int steps = 5;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the fifth step land exactly on the target: a distance
        // of 7 gives offsets 1, 2, 4, 5 and 7.
        mouse.MouseMove(from + wxPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps));
        Pump(20);
    }
    mouse.MouseUp();
    Pump(40);
}

wxImage ScreenImage(const wxRect& area) {
    const std::string command = "import -window root -crop " + std::to_string(area.width) + "x" +
                                std::to_string(area.height) + "+" + std::to_string(area.x) + "+" +
                                std::to_string(area.y) + " -depth 8 rgb:- 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    // Three bytes per pixel, as the raw RGB output has: an area of 300x150 needs 135000.
    const std::size_t size = static_cast<std::size_t>(area.width) * area.height * 3;
    // wxImage takes the pixels and frees them with free().
    auto* rgb = static_cast<unsigned char*>(calloc(size, 1));
    // A short read blanks the whole image to black rather than leaving part of a picture.
    if (pipe && rgb && fread(rgb, 1, size, pipe.get()) != size) std::fill(rgb, rgb + size, 0);
    return wxImage(area.width, area.height, rgb);
}
