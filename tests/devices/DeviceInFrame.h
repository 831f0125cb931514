// A device attached to a real tool-window frame, with HOME (and so the
// configuration file) in a temporary folder. DeviceOnBench adds the
// simulated library.
#ifndef BEXIL_TEST_DEVICE_IN_FRAME_H
#define BEXIL_TEST_DEVICE_IN_FRAME_H

#include <memory>
#include <string>
#include <vector>

#include <wx/fileconf.h>
#include <wx/menu.h>

#include "ChipBytes.h"
#include "Device.h"
#include "TempFolder.h"
#include "ToolParentFrame.h"

struct ProgrammerLibrary;

class DeviceInFrame {
  public:
    DeviceInFrame();
    virtual ~DeviceInFrame();
    DeviceInFrame(const DeviceInFrame&) = delete;
    DeviceInFrame& operator=(const DeviceInFrame&) = delete;

    std::string File(const std::string& name) const { return home.File(name); }

    // Makes a device of the class and attaches it; it lives as long as this.
    template <class ChipDevice>
    ChipDevice& Attach() {
        auto created = std::make_unique<ChipDevice>();
        ChipDevice& chip = *created;
        AttachDevice(std::move(created));
        return chip;
    }
    // Runs the device's action with the given button label.
    void Run(const wxString& buttonLabel);

    // The log lines without their "HH:MM:SS " time stamps (a line without a
    // well-formed stamp fails the test); the log is emptied.
    std::vector<std::string> TakeLog();
    std::vector<unsigned char>& Editor(int memory = 0);
    void SetSetting(const wxString& name, const wxVariant& value);

  protected:
    virtual ProgrammerLibrary* Library() { return nullptr; }

  private:
    void AttachDevice(std::unique_ptr<Device> created);

    TempHome home;
    std::unique_ptr<Device> device;
    ToolParentFrame* frame = nullptr;
    std::unique_ptr<wxFileConfig> config;
    std::unique_ptr<wxMenu> actionMenu, windowMenu;
};

std::vector<unsigned char> FileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);

#endif
