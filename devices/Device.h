// A supported chip as the programmer application sees it: what it is, what it
// stores, what the user can do with it, how it is configured, and its memory
// image. The chip classes derive from it and override only what differs.
#ifndef BEXIL_DEVICE_H
#define BEXIL_DEVICE_H

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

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

    Device() = default;
    ~Device() override;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // What the chip publishes.
    virtual wxString GetName();
    virtual wxString GetDescription();
    virtual wxString GetHint();
    virtual int GetMemoryCount();
    virtual int GetWordWidth(int m);
    virtual int GetWordCount(int m);
    int GetMemoryOffset(int n);
    wxString GetMemoryName(int m);
    virtual void CreateActions();
    virtual void CreateBitAliases();
    virtual void CreateSettings();
    // File New, Open and Save As on the image.
    virtual void NewData();
    virtual void OpenFile();
    virtual void SaveFile();

    void AddAction(const wxString& buttonLabel, const wxString& menuLabel, ActionHandler handler);
    void AddBitAlias(int memory, int word, int firstBit, int bitCount, const wxString& name);

    // Makes the device current: image allocated, tool windows created.
    void Attach(ToolParentFrame* mainFrame, wxFileConfig* configuration, wxMenu* actions, wxMenu* windows,
                ProgrammerLibrary* programmerLibrary);
    // Stores the layout, closes the windows and releases the image.
    void Detach();

    void ReadEditors();
    void WriteEditors();
    void ClearData();
    int GetBit(int m, int w, int bit);
    void SetBit(int m, int w, int bit, int value);
    void RefreshBitAliases();
    void ApplyBitAlias(int i);
    void OnBitAliasChanged(wxPGProperty* property);
    void OnEditorChanged();

    // A time-stamped line in the log window; dropped while there is none.
    void Log(const wxString& text);
    void SaveLog(const wxString& path);
    // The open step of every action: empties the answer queue, opens the
    // selected programmer and logs its answer; anything but OPEN_OK logs
    // "Cannot open programmer.".
    bool OpenProgrammer();
    // What a chip read gives its callers.
    enum ReadResult { READ_OK = 0, READ_OPEN_FAILED = 1, READ_DATA_FAILED = 2 };
    // Fetches one answer word and logs "step: NAME" (or the name alone).
    uint32_t LogAnswer(const wxString& stepName);
    // Waits for n answers and fetches them in one block; false when the
    // library reports a failure or no answer arrives for a long time, and
    // then the answers that did arrive are thrown away.
    bool CollectAnswers(int n, uint32_t* destination);
    // Throws away every answer waiting in the library.
    void DiscardAnswers();

    // The memory image in files.
    void SaveBinary(wxString path);
    void SaveIntelHex(wxString path);
    void LoadBinary(wxString path);
    void LoadIntelHex(wxString path);

    // Tool windows (Window menu: Show All, Hide All, the toggles).
    void ShowAllWindows();
    void HideAllWindows();

    // Fields, in declaration order. Public like a plain model: the main frame,
    // the tool windows and the tests reach them directly.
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
    std::vector<int32_t> bitAliasMemory;
    std::vector<int32_t> bitAliasWord;
    std::vector<int32_t> bitAliasFirstBit;
    std::vector<int32_t> bitAliasBitCount;
    wxArrayString actionShortLabels;
    wxArrayString actionLabels;
    std::vector<ActionHandler> actionHandlers;
    int32_t actionColumns = 2;
    std::vector<unsigned char> data;
    std::vector<unsigned char> verifyData;
    int32_t maxWordWidth = 0;
    int32_t maxWordCount = 0;

  protected:
    // Waits until n answers are queued; false on a failure of the library or
    // when no answer arrives for a long time.
    bool WaitForAnswers(int n);

    // Window creation and closing, in the order Attach and Detach use them.
    void CreateActionWindow();
    void CreateBitAliasWindow();
    void CreateHintWindow();
    void CreateLogWindow();
    void CreateSettingsWindow();
    void CreateMemoryWindows();
    void CloseActionWindow();
    void CloseBitAliasWindow();
    void CloseHintWindow();
    void CloseLogWindow();
    void CloseSettingsWindow();
    void CloseMemoryWindows();

    // Byte offset of slot (m, w) in the image.
    std::size_t SlotOffset(int m, int w) const {
        return (static_cast<std::size_t>(m) * maxWordCount + w) * maxWordWidth;
    }
};

#endif
