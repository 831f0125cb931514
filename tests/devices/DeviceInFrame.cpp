#include "DeviceInFrame.h"

#include <gtest/gtest.h>

#include <cctype>

#include <wx/propgrid/property.h>
#include <wx/textctrl.h>

#include "HexEdit.h"
#include "LogWindow.h"
#include "MemoryWindow.h"
#include "WxTestHarness.h"

namespace {
// "HH:MM:SS " at the start.
bool HasTimeStamp(const std::string& line) {
    if (line.size() < 9 || line[2] != ':' || line[5] != ':' || line[8] != ' ') return false;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
    return true;
}
}  // namespace

DeviceInFrame::DeviceInFrame() {
    config = std::make_unique<wxFileConfig>("bexil_programmer", "", "", "", wxCONFIG_USE_LOCAL_FILE);
    actionMenu = std::make_unique<wxMenu>();
    windowMenu = std::make_unique<wxMenu>();
    frame = new ToolParentFrame(nullptr, wxID_ANY, "devices", wxDefaultPosition, wxSize(1000, 700),
                                wxDEFAULT_FRAME_STYLE, "frame");
    frame->Show();
}

DeviceInFrame::~DeviceInFrame() {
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
    ASSERT_NE(index, wxNOT_FOUND) << buttonLabel;
    device->actionHandlers[index]();
}

std::vector<std::string> DeviceInFrame::TakeLog() {
    std::vector<std::string> lines;
    if (!device->logWindow) {
        ADD_FAILURE() << "no log window";
        return lines;
    }
    const std::string text = device->logWindow->text->GetValue().ToStdString();
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        if (HasTimeStamp(line))
            lines.push_back(line.substr(9));
        else
            ADD_FAILURE() << "log line without time stamp: " << line;
    }
    EXPECT_EQ(start, text.size()) << "log text after the last line feed";
    device->logWindow->text->Clear();
    return lines;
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

std::vector<unsigned char> Pattern(std::size_t size, unsigned seed) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + seed * 31 + (i >> 8));
    return bytes;
}

std::vector<unsigned char> FileBytes(const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    return {bytes.begin(), bytes.end()};
}

void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    WriteWholeFile(path, std::string(bytes.begin(), bytes.end()));
}

std::vector<std::string> ByteDifferences(const std::vector<unsigned char>& expected,
                                         const std::vector<unsigned char>& read) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == read[i]) continue;
        lines.push_back(
            wxString::Format("address 0x%02X: expected 0x%02X, read 0x%02X", int(i), expected[i], read[i])
                .ToStdString());
    }
    return lines;
}
