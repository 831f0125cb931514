// The main frame as the program builds it, with the simulated driver library
// on a bench of the test's own and the configuration file in a temporary HOME.
#ifndef BEXIL_TEST_SHELL_FIXTURE_H
#define BEXIL_TEST_SHELL_FIXTURE_H

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include <wx/fileconf.h>

#include "BenchFolder.h"
#include "MainFrame.h"
#include "ProgrammerLibrary.h"
#include "TempFolder.h"
#include "WxTestHarness.h"

class wxMenuItem;

class Shell : public testing::Test {
  protected:
    void TearDown() override;

    // Writes the bench before the first start; without it the library's
    // built-in bench applies.
    void UseBench(const std::string& ini) { bench.WriteBench(ini); }
    // Writes the configuration file that the next start reads.
    void WriteConfig(const std::string& text);

    // Opens the configuration store and creates and shows the main frame, as
    // the application does.
    void Start(const wxSize& size = wxSize(1024, 768));
    // The same, without waiting for the rest of the start (the device's tool
    // windows and the programmer list) that follows the frame.
    void ShowFrame(const wxSize& size = wxSize(1024, 768));
    // Closes the frame with a close request, as the window's close box does.
    void CloseFrame();
    // Waits until a closed frame is gone and writes the configuration file.
    void FinishClose();
    void Restart();

    // Reads the configuration file as the next start would.
    std::string ConfigValue(const std::string& key);
    std::map<std::string, std::string> ConfigGroup(const std::string& group);

    Device* DeviceNamed(const wxString& name);
    wxString LogText();
    wxString StatusText(int field) const;
    wxMenuItem* WindowItem(int id) const;
    // Chooses a check item of the Window menu as a user does: the check mark
    // flips, then the command arrives.
    void ChooseWindowItem(int id);

    TempHome home;
    BenchFolder bench;
    ProgrammerLibrary library;
    std::unique_ptr<wxFileConfig> config;
    MainFrame* frame = nullptr;
};

#endif
