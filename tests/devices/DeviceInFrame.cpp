/*
 * Hosts one device in a real tool-window frame, so that a test can run its actions and reach its
 * log, editor bytes and settings. The constructor builds the configuration, menus and frame that
 * AttachDevice hands to the device. Run, TakeLog, Editor and SetSetting all go through that
 * device, so Attach has to come first.
 */
#include "DeviceInFrame.h"

#include <gtest/gtest.h>

#include <wx/propgrid/property.h>
#include <wx/textctrl.h>

#include "ExpectedLogs.h"
#include "HexEdit.h"
#include "LogWindow.h"
#include "MemoryWindow.h"
#include "WxTestHarness.h"

DeviceInFrame::DeviceInFrame() {
    config = std::make_unique<wxFileConfig>("bexil_programmer", "", "", "", wxCONFIG_USE_LOCAL_FILE);
    actionMenu = std::make_unique<wxMenu>();
    windowMenu = std::make_unique<wxMenu>();
    frame = new ToolParentFrame(nullptr, wxID_ANY, "devices", wxDefaultPosition, wxSize(1000, 700),
                                wxDEFAULT_FRAME_STYLE, "frame");
    frame->Show();
}

DeviceInFrame::~DeviceInFrame() {
    // The device detaches while the frame, configuration and menus it was given still exist.
    // Destroy then only queues the frame's deletion, which the pumped events carry out.
    if (device) device->Detach();
    frame->Destroy();
    Pump(10);
}

void DeviceInFrame::AttachDevice(std::unique_ptr<Device> created) {
    device = std::move(created);
    device->Attach(frame, config.get(), actionMenu.get(), windowMenu.get(), Library());
    Pump(10);
}

void DeviceInFrame::Run(const wxString& buttonLabel) {
    const int index = device->actionShortLabels.Index(buttonLabel);
    // A failed assertion leaves this function but not the calling test. The index found for the
    // label also picks the handler, as both lists run in parallel.
    ASSERT_NE(index, wxNOT_FOUND) << buttonLabel;
    device->actionHandlers[index]();
}

std::vector<std::string> DeviceInFrame::TakeLog() {
    if (!device->logWindow) {
        ADD_FAILURE() << "no log window";
        return {};
    }
    const std::string text = device->logWindow->text->GetValue().ToStdString();
    std::vector<std::string> stampedLines;
    std::size_t start = 0;
    // Each line feed closes a line: "a\nb\n" gives "a" and "b" and leaves start at 4, the text's
    // size.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        stampedLines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "log text after the last line feed";
    device->logWindow->text->Clear();
    return WithoutTimeStamps(stampedLines);
}

std::vector<unsigned char>& DeviceInFrame::Editor(int memory) {
    return device->memoryWindows.at(memory)->hexEdit->buffer;
}

void DeviceInFrame::SetSetting(const wxString& name, const wxVariant& value) {
    for (wxPGProperty* setting : device->settings) {
        if (setting->GetName() != name) continue;
        setting->SetValue(value);
        return;
    }
    ADD_FAILURE() << "no setting " << name;
}

std::vector<unsigned char> FileBytes(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    return {bytes.begin(), bytes.end()};
}

void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}
