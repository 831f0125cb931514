// Helpers for the test panel's window tests: a bench file for the driver
// library, the form, its controls by name, and clicks.
#ifndef BEXIL_TEST_PANEL_FIXTURE_H
#define BEXIL_TEST_PANEL_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/window.h>

#include "BenchFolder.h"
#include "TForm1.h"

// A bench folder whose bench file holds the given text from the start. The
// library reads it at its first command, so create it before anything calls
// the library.
class PanelBench : public BenchFolder {
  public:
    explicit PanelBench(const std::string& benchText) { WriteBench(benchText); }
};

// A bench section for one box.
std::string BoxSection(const std::string& serial, const std::string& chip, const std::string& extraKeys = "");

// An image of the given size that starts with the given bytes; the rest is a
// counting pattern.
std::vector<uint8_t> ImageStartingWith(size_t size, const std::vector<uint8_t>& firstBytes);

// Sends the click event of a button, or toggles a check box and sends its event.
void Click(wxWindow* control);

class PanelTest : public testing::Test {
  protected:
    void TearDown() override;

    // Shows the form; write the bench first.
    void OpenForm();

    template <class Control>
    Control* Find(const wxString& name) const {
        wxWindow* window = wxWindow::FindWindowByName(name, form);
        Control* control = dynamic_cast<Control*>(window);
        EXPECT_NE(control, nullptr) << name.ToStdString();
        return control;
    }
    void Click(const wxString& name) const { ::Click(Find<wxWindow>(name)); }
    std::string Text(const wxString& labelName) const;

    // Clicks ButtonAGet and returns LabelAGet and LabelTranslation.
    std::pair<std::string, std::string> FetchAnswer() const;

    TForm1* form = nullptr;
};

#endif
