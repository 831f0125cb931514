// The main frame with an action to run, from its buttons and keys, and a
// hold on it: once the action shows that it runs (a progress report of its
// task), the test acts while the action waits, so nothing depends on the
// machine's speed.
#ifndef BEXIL_TEST_ACTION_SHELL_H
#define BEXIL_TEST_ACTION_SHELL_H

#include <functional>
#include <memory>
#include <vector>

#include "ChipBytes.h"
#include "ShellFixture.h"

class ActionProgress;
class HexEdit;
class wxButton;
class wxTimer;

using Bytes = std::vector<unsigned char>;

// How often part occurs in text.
int Count(const wxString& text, const wxString& part);
// The log's lines without their time stamps.
std::vector<wxString> LogLines(const wxString& log);

class ActionShell : public Shell {
  protected:
    ActionShell();
    ~ActionShell() override;

    ActionProgress* Progress() const;
    HexEdit* Editor() const;
    Bytes EditorBytes() const;
    wxButton* Button(const wxString& label) const;
    wxMenuItem* MenuItem(int id) const;

    // A click on the byte, then the digits typed there, which make it value.
    void Edit(int byte, const wxString& digits, unsigned char value);
    // Once the running action has reported that a task of this name moved,
    // `during` runs while the action waits; then the action goes on, with
    // holdUntilStop when its stop was asked for.
    void WhenRunning(const wxString& task, std::function<void()> during, bool holdUntilStop = true);
    // Waits for the end of the action that began with the log's `opens`-th
    // OPEN_OK, which was held and stopped.
    void WaitForEnd(int opens);
    void ExpectLogEnd(const std::vector<std::string>& end);
    // Everything usable again, the focus back on the window that had it.
    void ExpectUsableAgain(wxWindow* focused);

    std::unique_ptr<wxTimer> timer;
    bool heldAction = false;
    bool stopArrived = false;
};

#endif
