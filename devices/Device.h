// A supported chip as the programmer application sees it: it holds the
// chip's model (core/) and the log sink of its actions, and adds the tool
// windows, its settings and bit aliases as grid properties, its actions as
// handlers, File New/Open/Save As and the log. The chip classes derive from
// it and name their chip.
#ifndef BEXIL_DEVICE_H
#define BEXIL_DEVICE_H

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

#include "ChipDescription.h"
#include "DeviceImageModel.h"
#include "LogWindowSink.h"

class ToolParentFrame;  // the main frame's tool-window layer (windows/)
class wxFileConfig;
class wxMenu;
class wxPGProperty;
class wxStringProperty;
struct ProgrammerLibrary;
class LogWindow;
class DeviceHelpWindow;
class SettingsWindow;
class BitAliasWindow;
class ActionWindow;
class MemoryWindow;

class Device : public wxObject {
  public:
    using ActionHandler = std::function<void()>;

    // The plain "Device" with the defaults.
    Device();
    explicit Device(const ChipDescription& description);
    ~Device() override;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The chip's model: what it publishes, the image, the bit alias rows
    // and the setting values.
    DeviceModel& Model() { return model; }
    const DeviceModel& Model() const { return model; }

    // From the chip's description.
    virtual void CreateActions();
    virtual void CreateBitAliases();
    virtual void CreateSettings();
    // File New, Open and Save As on the image.
    virtual void NewData();
    virtual void OpenFile();
    virtual void SaveFile();

    void AddAction(const wxString& buttonLabel, const wxString& menuLabel, ActionHandler handler);
    void AddBitAlias(int memory, int word, int firstBit, int bitCount, const wxString& name);
    // Runs one of the chip's actions with the settings as they stand, logging into the log window.
    void RunAction(ActionKind kind);

    // Makes the device current: image allocated, tool windows created.
    void Attach(ToolParentFrame* mainFrame, wxFileConfig* configuration, wxMenu* actions, wxMenu* windows,
                ProgrammerLibrary* programmerLibrary);
    // Stores the layout, closes the windows and releases the image.
    void Detach();
    // The settings taken, the image laid out anew for the memories they
    // shape, and the memory windows made again in their places: what the
    // editors held is gone.
    void ReshapeMemories();

    void ReadEditors();
    void WriteEditors();
    // Words [firstWord, endWord) of the model into their editor, which shows them.
    void ShowWords(int memory, int firstWord, int endWord);
    void RefreshBitAliases();
    void ApplyBitAlias(int i);
    void OnBitAliasChanged(wxPGProperty* property);
    void OnEditorChanged();

    // An action takes the editors' words and shows what it read.
    void TakeUserImage();
    void ShowImage();

    // A time-stamped line in the log window; dropped while there is none.
    void Log(const wxString& text);
    void SaveLog(const wxString& path);

    // The memory image in files, with the error box or the log line; whether
    // it worked. A load replaces the image only with a good file.
    bool SaveBinary(wxString path);
    bool SaveIntelHex(wxString path);
    bool LoadBinary(wxString path);
    bool LoadIntelHex(wxString path);

    // Whether a memory holds changes since it was last read, opened, written or saved.
    bool HasUnsavedChanges() const;
    // What the editors hold now is what the chip or the file holds.
    void MarkEditorsUnchanged();

    // Tool windows (Window menu: Show All, Hide All, the toggles).
    void ShowAllWindows();
    void HideAllWindows();
    // Every window shown and tiled as on a first start (Window > Reset Layout).
    void ResetLayout();

    // Fields. Public like a plain model: the main frame, the tool windows and
    // the tests reach them directly (the image and the bit alias rows are in
    // Model()).
    ToolParentFrame* frame = nullptr;
    wxFileConfig* config = nullptr;
    wxMenu* actionMenu = nullptr;
    wxMenu* windowMenu = nullptr;
    ProgrammerLibrary* library = nullptr;
    LogWindow* logWindow = nullptr;
    DeviceHelpWindow* helpWindow = nullptr;
    SettingsWindow* settingsWindow = nullptr;
    BitAliasWindow* bitAliasWindow = nullptr;
    ActionWindow* actionWindow = nullptr;
    std::vector<MemoryWindow*> memoryWindows;  // empty while the windows do not exist
    std::vector<wxPGProperty*> settings;
    std::vector<wxStringProperty*> bitAliasProperties;
    wxArrayString actionShortLabels;
    wxArrayString actionLabels;
    std::vector<ActionHandler> actionHandlers;
    int32_t actionColumns = 2;

  protected:
    DeviceImageModel model;
    // Where the actions' lines go: the log window while there is one.
    LogWindowSink logSink;

    // The setting properties' values into the model, before an action.
    void TakeSettings();
    // The setting property of that name; null when there is none.
    wxPGProperty* Setting(const wxString& name);

    // Window creation and closing, in the order Attach and Detach use them.
    void CreateActionWindow();
    void CreateBitAliasWindow();
    void CreateHintWindow();
    void CreateLogWindow();
    void CreateSettingsWindow();
    void CreateMemoryWindows();
    // The editors report their edits, where bit aliases follow them.
    void FollowEditors();
    void CloseActionWindow();
    void CloseBitAliasWindow();
    void CloseHintWindow();
    void CloseLogWindow();
    void CloseSettingsWindow();
    void CloseMemoryWindows();
};

#endif
