// The main window of the programmer application: menus, status line, the four
// devices of the Device menu and the device of any other chip the chooser
// gave, the choice of device and programmer, and the current device's tool
// windows inside its client area.
#ifndef BEXIL_MAIN_FRAME_H
#define BEXIL_MAIN_FRAME_H

#include <memory>
#include <vector>

#include <wx/timer.h>

#include "ToolParentFrame.h"

class Device;
struct ChipDescription;
class EditMenu;
class wxFileConfig;
class wxMenu;
class wxPropertyGridEvent;
struct ProgrammerLibrary;

class MainFrame : public ToolParentFrame {
  public:
    MainFrame(wxFileConfig* configuration, ProgrammerLibrary* programmerLibrary, const wxString& title,
              const wxPoint& position, const wxSize& size);
    ~MainFrame() override;

    // Makes device i current and attaches it.
    void SelectDevice(int i);
    // Makes the chip of that catalogue row current and attaches it: one of the
    // four devices for their rows, otherDevice for any other.
    void SelectChip(const ChipDescription& chip);
    // Detaches the current device; it stays current until the next SelectDevice.
    void DeselectDevice();
    // Lists the connected programmers in the Programmer submenu again.
    void RefreshProgrammerList();
    // The rest of the start after the frame itself: the remembered device
    // selected with its tool windows, and the programmer list. Runs once: when
    // called (the program does right after showing the frame), else soon after
    // construction or at the first command or close; true once it has run.
    void FinishStart();
    bool IsStarted() const { return started; }
    // Shows the frame and finishes the start at once, before the frame's
    // first paint, which so shows the tool windows laid out once.
    void ShowAndStart();

    wxFileConfig* config;
    ProgrammerLibrary* library;
    std::vector<Device*> devices;
    // The device of the last chip chosen outside the four; null before one was.
    std::unique_ptr<Device> otherDevice;
    wxMenu* deviceMenu;
    wxMenu* actionMenu;
    wxMenu* windowMenu;
    wxMenu* programmerMenu;
    Device* currentDevice = nullptr;
    std::vector<int32_t> programmerSerials;
    std::unique_ptr<EditMenu> editMenu;

  protected:
    // Any command or close finishes the start first.
    bool TryBefore(wxEvent& event) override;

  private:
    void BuildMenus();
    // Gives the keyboard to the new device's first memory window.
    void FocusFirstWindow();
    void CreateStatusLine();
    // The current device's item checked in the Device menu: one of the four's,
    // or for another chip an item of its own, which goes with it.
    void CheckCurrentDeviceItem();
    // Gives a shown tool window that the toolkit left without a place its
    // place, for a second after a chip change (three at most).
    void OnPlaceWatch(wxTimerEvent& event);
    void MakeCurrent(Device* device);

    void OnClose(wxCloseEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnShowAll(wxCommandEvent& event);
    void OnHideAll(wxCommandEvent& event);
    void OnResetLayout(wxCommandEvent& event);
    void OnToggleToolWindow(wxCommandEvent& event);
    void OnToggleMemoryWindow(wxCommandEvent& event);
    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnClearLog(wxCommandEvent& event);
    void OnSaveLog(wxCommandEvent& event);
    void OnRefreshProgrammers(wxCommandEvent& event);
    void OnSelectDevice(wxCommandEvent& event);
    void OnChooseChip(wxCommandEvent& event);
    void OnSelectProgrammer(wxCommandEvent& event);
    void OnAction(wxCommandEvent& event);
    void OnPropertyChanged(wxPropertyGridEvent& event);
    // A setting that shapes the memory (a C part's organisation) changes
    // only after the question about unsaved changes, and lays it out anew.
    bool ShapesMemory(const wxPropertyGridEvent& event) const;
    void OnSettingChanging(wxPropertyGridEvent& event);
    void OnSettingChanged(wxPropertyGridEvent& event);

    // What SelectDevice bound, so that DeselectDevice unbinds exactly that.
    int boundMemoryCount = 0;
    int boundActionCount = 0;
    bool boundBitAliases = false;
    bool started = false;
    // The user chose to stop the running action and quit.
    bool closeAfterAction = false;
    wxTimer placeWatch;
    int placeWatchTicks = 0;
    wxDECLARE_EVENT_TABLE();
};

#endif
