/*
 * Runs the main window: its menus, its status line and the one current device whose tool windows
 * fill it. Start-up has two stages: the constructor builds the menus and status line, then
 * FinishStart picks the remembered chip and lists the programmers. A change of chip goes through
 * DeselectDevice, which unbinds and detaches the old device, and then MakeCurrent, which attaches
 * and binds the new one. Most commands are passed on to currentDevice, so FinishStart must have
 * run before they are handled. Questions about unsaved changes come before anything is detached.
 */
#include "MainFrame.h"

#include <algorithm>
#include <cstdint>

#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "ActionProgress.h"
#include "ActionWindow.h"
#include "BitAliasWindow.h"
#include "ChipCatalogue.h"
#include "ChipChooserDialog.h"
#include "ConfigBool.h"
#include "ConfigNumber.h"
#include "ConnectedBoxes.h"
#include "Device.h"
#include "Device24LC02.h"
#include "Device93LC46B.h"
#include "DeviceDS18B20.h"
#include "DeviceHelpWindow.h"
#include "DeviceM25P80.h"
#include "EditMenu.h"
#include "LogWindow.h"
#include "MemoryWindow.h"
#include "ProgrammerLibrary.h"
#include "SettingsWindow.h"
#include "ToolIcons.h"
#include "ToolkitPlace.h"
#include "UnsavedChanges.h"

namespace {
// Devices, actions and memories take a base id plus their index, and the handlers subtract the
// base again: id 301 is action 1, id 400 is memory 0. New fixed ids must stay clear of these runs.
enum MenuId {
    ID_EXIT = 1,
    ID_NEW = 2,
    ID_OPEN = 3,
    ID_SAVE_AS = 4,
    ID_CLEAR_LOG = 5,
    ID_SAVE_LOG = 6,
    ID_SEPARATOR_FILE = 7,
    ID_DEVICE_MENU = 8,
    ID_PROGRAMMER_MENU = 9,
    ID_REFRESH = 10,
    ID_SEPARATOR_PROGRAMMER = 11,
    ID_SEPARATOR_EXIT = 12,
    ID_SHOW_ALL = 13,
    ID_HIDE_ALL = 14,
    ID_SEPARATOR_WINDOW = 15,
    // This id up to ID_SETTINGS_WINDOW must stay consecutive, because the event table binds them
    // as one inclusive range to OnToggleToolWindow. An id put between them would be sent there
    // too.
    ID_ACTION_WINDOW = 16,
    ID_BIT_ALIAS_WINDOW = 17,
    ID_HINT_WINDOW = 18,
    ID_LOG_WINDOW = 19,
    ID_SETTINGS_WINDOW = 20,
    ID_BIT_ALIAS_GRID = 21,
    ID_RESET_LAYOUT = 22,
    ID_OTHER_CHIP = 23,
    ID_CHOSEN_CHIP = 24,
    ID_SEPARATOR_DEVICE = 25,
    ID_FIRST_DEVICE = 100,
    ID_DEFAULT_PROGRAMMER = 200,
    ID_FIRST_PROGRAMMER = 201,
    ID_FIRST_ACTION = 300,
    ID_FIRST_MEMORY = 400,
};
// The status line: the highlighted menu item's help or the memory cursor,
// the programmer, the device, and the running action or how the last one ended.
enum StatusField {
    STATUS_MESSAGE = 0,
    STATUS_PROGRAMMER = 1,
    STATUS_DEVICE = 2,
    STATUS_ACTION = 3,
    STATUS_FIELD_COUNT = 4,
};
const int kMaxProgrammers = 100;
// A status field wider than any screen is a stored value gone wrong.
constexpr long maximumStatusWidth = 4000;
const char* const kWebAddress = "https://bexil.example/programmer/";

// Builds the item by hand so that it carries an id of its own, which wxMenu::AppendSeparator has
// no parameter for.
wxMenuItem* Separator(wxMenu* menu, int id) {
    return new wxMenuItem(menu, id, wxEmptyString, wxEmptyString, wxITEM_SEPARATOR);
}
}  // namespace

// Holds the commands whose ids are fixed for the life of the frame. Handlers whose id range
// depends on the device or on the connected programmers are bound at run time instead, so that
// they can be unbound again.
wxBEGIN_EVENT_TABLE(MainFrame, ToolParentFrame)
    EVT_CLOSE(MainFrame::OnClose)
    EVT_MENU(ID_EXIT, MainFrame::OnQuit)
    EVT_MENU(wxID_ABOUT, MainFrame::OnAbout)
    EVT_MENU(ID_SHOW_ALL, MainFrame::OnShowAll)
    EVT_MENU(ID_HIDE_ALL, MainFrame::OnHideAll)
    EVT_MENU(ID_RESET_LAYOUT, MainFrame::OnResetLayout)
    EVT_MENU_RANGE(ID_ACTION_WINDOW, ID_SETTINGS_WINDOW, MainFrame::OnToggleToolWindow)
    EVT_MENU(ID_NEW, MainFrame::OnNew)
    EVT_MENU(ID_OPEN, MainFrame::OnOpen)
    EVT_MENU(ID_SAVE_AS, MainFrame::OnSaveAs)
    EVT_MENU(ID_CLEAR_LOG, MainFrame::OnClearLog)
    EVT_MENU(ID_SAVE_LOG, MainFrame::OnSaveLog)
    EVT_MENU(ID_REFRESH, MainFrame::OnRefreshProgrammers)
wxEND_EVENT_TABLE()

MainFrame::MainFrame(wxFileConfig* configuration, ProgrammerLibrary* programmerLibrary, const wxString& title,
                     const wxPoint& position, const wxSize& size)
    : ToolParentFrame(nullptr, wxID_ANY, title, position, size,
                      wxDEFAULT_FRAME_STYLE | wxHSCROLL | wxVSCROLL | wxFRAME_NO_WINDOW_MENU, "frame"),
      config(configuration),
      library(programmerLibrary),
      devices{new Device24LC02, new Device93LC46B, new DeviceM25P80, new DeviceDS18B20} {
    if (ReadConfigBool(config, "/Main/Maximized", false)) Maximize();
    SetIcon(ToolIcon("ICON_APP"));
    placeWatch.SetOwner(this);
    Bind(wxEVT_TIMER, &MainFrame::OnPlaceWatch, this, placeWatch.GetId());
    CreateStatusLine();
    BuildMenus();

    // The device's tool windows are most of the start-up's work: they come
    // once the frame is shown (the program asks for them right after showing
    // it), or earlier when a command or a close reaches the frame first.
    CallAfter(&MainFrame::FinishStart);
}

// Reached from the constructor's CallAfter, from ShowAndStart and from TryBefore, whichever comes
// first. The flag is set before the work starts, so a later or nested call returns at once and the
// device is not attached twice.
void MainFrame::FinishStart() {
    if (started) return;
    started = true;
    // An empty or unknown name, or one that differs in case alone, matches no row and leaves the
    // first of the four devices chosen.
    const wxString remembered = config->Read("/Main/Device", wxString());
    // The name exactly as it was written, case included.
    const ChipDescription* chip = &devices[0]->Model().Chip();
    for (const ChipDescription* row : ChipCatalogue::All()) {
        if (remembered == row->name) {
            chip = row;
            break;
        }
    }
    // The device comes before the programmer list, because RefreshProgrammerList writes its
    // warning to the current device's log. The serial number must be in the library by then as
    // well, since the list looks for it.
    SelectChip(*chip);
    library->programmerSN =
        static_cast<int32_t>(ReadConfigNumber(config, "/Main/ProgrammerSN", -1, -1, INT32_MAX));
    RefreshProgrammerList();
    // The editor's line in the status line comes with the first paint, not
    // at the first idle time after it.
    editMenu->Update();
}

void MainFrame::ShowAndStart() {
    // The workspace is hidden while the tool windows are made: the toolkit
    // then realizes them together as it shows, not each one as it comes. The
    // map request goes to the X server first, which shows the frame meanwhile.
    GetClientWindow()->Hide();
    Show();
    FlushToolkitRequests();
    FinishStart();
    GetClientWindow()->Show();
}

// TryBefore sees an event ahead of the event table and the bound handlers. A menu command or a
// close that arrives early therefore finds currentDevice set, which handlers such as OnNew and
// OnClose use without a test.
bool MainFrame::TryBefore(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (!started && (type == wxEVT_MENU || type == wxEVT_CLOSE_WINDOW)) FinishStart();
    return ToolParentFrame::TryBefore(event);
}

// The four fixed devices are plain pointers owned by the frame. The device for another chip is
// held by a smart pointer and goes by itself.
MainFrame::~MainFrame() {
    for (Device* device : devices) delete device;
}

// Negative widths are shares of the room left over, so two fields of -1 get equal parts: in a bar
// of 800 pixels with both fixed fields at 100, about 300 each. The widths in use are written back,
// which puts the defaults into the configuration on a first start.
void MainFrame::CreateStatusLine() {
    CreateStatusBar(STATUS_FIELD_COUNT, wxSTB_DEFAULT_STYLE, 0, "status_line");
    const long programmerWidth =
        ReadConfigNumber(config, "/Main/StatusWidthProgrammer", 100, 1, maximumStatusWidth);
    const long deviceWidth = ReadConfigNumber(config, "/Main/StatusWidthDevice", 100, 1, maximumStatusWidth);
    // The message and the action share what the two fixed fields leave.
    const int widths[STATUS_FIELD_COUNT] = {-1, static_cast<int>(programmerWidth),
                                            static_cast<int>(deviceWidth), -1};
    SetStatusWidths(STATUS_FIELD_COUNT, widths);
    actionProgress = new ActionProgress(GetStatusBar(), STATUS_ACTION);
    config->Write("/Main/StatusWidthProgrammer", programmerWidth);
    config->Write("/Main/StatusWidthDevice", deviceWidth);
}

void MainFrame::BuildMenus() {
    auto* fileMenu = new wxMenu;
    fileMenu->Append(ID_NEW, "&New\tCtrl+N", "Create empty file");
    fileMenu->Append(ID_OPEN, "&Open\tCtrl+O", "Open existing file");
    fileMenu->Append(ID_SAVE_AS, "Save &As...\tCtrl+S", "Save current file");
    fileMenu->Append(ID_CLEAR_LOG, "&Clear Log", "Clear log window");
    fileMenu->Append(ID_SAVE_LOG, "Save &Log As...", "Save log into text file");
    fileMenu->Append(Separator(fileMenu, ID_SEPARATOR_FILE));

    deviceMenu = new wxMenu;
    // Radio items that follow each other form one group, and the separator appended after the loop
    // ends it. The order of devices fixes the ids, so OnSelectDevice can turn an id back into an
    // index.
    for (std::size_t i = 0; i < devices.size(); ++i)
        deviceMenu->AppendRadioItem(ID_FIRST_DEVICE + static_cast<int>(i),
                                    wxString::FromUTF8(devices[i]->Model().GetName()),
                                    wxString::FromUTF8(devices[i]->Model().GetDescription()));
    Bind(wxEVT_MENU, &MainFrame::OnSelectDevice, this, ID_FIRST_DEVICE,
         ID_FIRST_DEVICE + static_cast<int>(devices.size()) - 1);
    deviceMenu->Append(Separator(deviceMenu, ID_SEPARATOR_DEVICE));
    deviceMenu->Append(ID_OTHER_CHIP, "Other &Chip...\tCtrl+D", "Choose any supported chip from a list");
    Bind(wxEVT_MENU, &MainFrame::OnChooseChip, this, ID_OTHER_CHIP);
    // Both settings handlers are bound once here and not for each device. They ask ShapesMemory,
    // which looks at whichever device is current when the event arrives.
    Bind(wxEVT_PG_CHANGING, &MainFrame::OnSettingChanging, this, kSettingsGridId);
    Bind(wxEVT_PG_CHANGED, &MainFrame::OnSettingChanged, this, kSettingsGridId);
    fileMenu->Append(ID_DEVICE_MENU, "&Device", deviceMenu, "Select device");

    programmerMenu = new wxMenu;
    programmerMenu->Append(ID_REFRESH, "&Refresh", "Refresh list of programmers");
    programmerMenu->Append(Separator(programmerMenu, ID_SEPARATOR_PROGRAMMER));
    // Stays the last fixed item of this menu: RefreshProgrammerList appends the serial numbers
    // right behind it, so they join its radio group and checking one clears the others.
    programmerMenu->AppendRadioItem(ID_DEFAULT_PROGRAMMER, "Default", wxEmptyString);
    Bind(wxEVT_MENU, &MainFrame::OnSelectProgrammer, this, ID_DEFAULT_PROGRAMMER);
    fileMenu->Append(ID_PROGRAMMER_MENU, "&Programmer", programmerMenu, "Select programmer");
    fileMenu->Append(Separator(fileMenu, ID_SEPARATOR_EXIT));
    fileMenu->Append(ID_EXIT, "E&xit\tAlt+X", "Quit this program");

    actionMenu = new wxMenu;
    windowMenu = new wxMenu;
    windowMenu->Append(ID_SHOW_ALL, "&Show All", wxEmptyString);
    windowMenu->Append(ID_HIDE_ALL, "&Hide All", wxEmptyString);
    windowMenu->Append(ID_RESET_LAYOUT, "&Reset Layout", "Show and tile all windows as on a first start");
    windowMenu->Append(Separator(windowMenu, ID_SEPARATOR_WINDOW));
    auto* helpMenu = new wxMenu;
    helpMenu->Append(wxID_ABOUT, "&About...\tF1", "Show about dialog");

    auto* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    editMenu = std::make_unique<EditMenu>(this);
    menuBar->Append(editMenu->menu, "&Edit");
    menuBar->Append(actionMenu, "&Action");
    menuBar->Append(windowMenu, "&Window");
    menuBar->Append(helpMenu, "&Help");
    SetMenuBar(menuBar);
}

void MainFrame::SelectDevice(int i) {
    MakeCurrent(devices[static_cast<std::size_t>(i)]);
}

// Chips are told apart by the address of their description, not by name. When a device was
// current, DeselectDevice must have run first: choosing a second chip outside the four replaces
// otherDevice and so destroys the Device that currentDevice still points to. After a change to one
// of the four, otherDevice is kept, and choosing its chip again reuses it.
void MainFrame::SelectChip(const ChipDescription& chip) {
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (&devices[i]->Model().Chip() == &chip) {
            SelectDevice(static_cast<int>(i));
            return;
        }
    }
    if (!otherDevice || &otherDevice->Model().Chip() != &chip) otherDevice = std::make_unique<Device>(chip);
    MakeCurrent(otherDevice.get());
}

// Brings the radio mark in line with currentDevice, and is also used to put the mark back after a
// refused change.
void MainFrame::CheckCurrentDeviceItem() {
    const auto four = std::find(devices.begin(), devices.end(), currentDevice);
    if (four != devices.end()) {
        // The fixed item is checked before the chosen chip's item is destroyed, so the item being
        // removed is no longer the checked one.
        deviceMenu->Check(ID_FIRST_DEVICE + static_cast<int>(four - devices.begin()), true);
        if (deviceMenu->FindItem(ID_CHOSEN_CHIP)) deviceMenu->Destroy(ID_CHOSEN_CHIP);
        return;
    }
    // Another chip gets a radio item of its own after the four while it is current.
    if (wxMenuItem* chosen = deviceMenu->FindItem(ID_CHOSEN_CHIP)) {
        chosen->SetItemLabel(wxString::FromUTF8(currentDevice->Model().GetName()));
        chosen->SetHelp(wxString::FromUTF8(currentDevice->Model().GetDescription()));
    } else {
        // With four devices this is position 4, behind items 0 to 3 and ahead of the separator, so
        // the new item belongs to the same radio group.
        deviceMenu->InsertRadioItem(devices.size(), ID_CHOSEN_CHIP,
                                    wxString::FromUTF8(currentDevice->Model().GetName()),
                                    wxString::FromUTF8(currentDevice->Model().GetDescription()));
    }
    deviceMenu->Check(ID_CHOSEN_CHIP, true);
}

// Expects no other device to be attached still; DeselectDevice is its counterpart and undoes the
// bindings made here.
void MainFrame::MakeCurrent(Device* device) {
    currentDevice = device;
    SetStatusText(wxString::FromUTF8(currentDevice->Model().GetName()), STATUS_DEVICE);
    currentDevice->Attach(this, config, actionMenu, windowMenu, library);

    // The count is kept in a member because DeselectDevice must name the very same id range for
    // Unbind to find the binding. Two memories bind 400 to 401; with none, the range would end
    // before it begins, so nothing is bound.
    boundMemoryCount = currentDevice->Model().GetMemoryCount();
    if (boundMemoryCount > 0)
        Bind(wxEVT_MENU, &MainFrame::OnToggleMemoryWindow, this, ID_FIRST_MEMORY,
             ID_FIRST_MEMORY + boundMemoryCount - 1);
    boundActionCount = static_cast<int>(currentDevice->actionHandlers.size());
    if (boundActionCount > 0) {
        // An action's menu item and its button share one id, so both kinds of event are bound to
        // OnAction and run the same handler.
        Bind(wxEVT_MENU, &MainFrame::OnAction, this, ID_FIRST_ACTION, ID_FIRST_ACTION + boundActionCount - 1);
        Bind(wxEVT_BUTTON, &MainFrame::OnAction, this, ID_FIRST_ACTION,
             ID_FIRST_ACTION + boundActionCount - 1);
    }
    boundBitAliases = !currentDevice->bitAliasProperties.empty();
    if (boundBitAliases) {
        Bind(wxEVT_PG_CHANGED, &MainFrame::OnPropertyChanged, this, ID_BIT_ALIAS_GRID);
        currentDevice->RefreshBitAliases();
        currentDevice->WriteEditors();
    }
    FocusFirstWindow();
    // Adding or removing the chosen chip's menu item while the frame shows
    // makes GTK size the frame again; the menu follows once the new tool
    // windows show, and they are watched until each has its place.
    if (IsShown()) {
        CallAfter([this] {
            CheckCurrentDeviceItem();
            // Starting a running timer again restarts it, and the ticks go back to zero, so a
            // second change of chip shortly after the first still gives its windows the full
            // watching time.
            placeWatchTicks = 0;
            placeWatch.Start(100);
        });
    } else {
        CheckCurrentDeviceItem();
    }
}

// The loop doesn't stop at the first window without a place, so each shown window gets its call on
// every tick. At 100 ms a tick, the watch ends after 10 ticks, about one second, if all are placed
// by then, and at tick 31 in any case.
void MainFrame::OnPlaceWatch(wxTimerEvent&) {
    bool placed = true;
    for (ToolChildFrame* window : GetToolWindows())
        if (window->IsShown() && !EnsureToolkitPlace(window)) placed = false;
    // A second of looking, longer while a window still waits for its place.
    ++placeWatchTicks;
    if ((placed && placeWatchTicks >= 10) || placeWatchTicks > 30) placeWatch.Stop();
}

// The list may hold null pointers and the same window twice. Neither matters, as null and hidden
// windows are passed over and the first shown one ends the search. With none shown, the focus
// stays where it is.
void MainFrame::FocusFirstWindow() {
    // The first memory's editor, else the actions, else whatever shows.
    std::vector<ToolChildFrame*> candidates(currentDevice->memoryWindows.begin(),
                                            currentDevice->memoryWindows.end());
    candidates.push_back(currentDevice->actionWindow);
    for (ToolChildFrame* window : GetToolWindows()) candidates.push_back(window);
    for (ToolChildFrame* window : candidates) {
        if (!window || !window->IsShown()) continue;
        ActivateChild(window);
        window->FocusContent();
        return;
    }
}

// Needs a current device. Afterwards currentDevice still points to the detached device, so the
// caller must go on to select another or let the frame close.
void MainFrame::DeselectDevice() {
    SetStatusText(wxEmptyString, STATUS_DEVICE);
    // The last outcome was the old chip's.
    actionProgress->ClearOutcome();
    if (boundMemoryCount > 0)
        Unbind(wxEVT_MENU, &MainFrame::OnToggleMemoryWindow, this, ID_FIRST_MEMORY,
               ID_FIRST_MEMORY + boundMemoryCount - 1);
    if (boundActionCount > 0) {
        Unbind(wxEVT_MENU, &MainFrame::OnAction, this, ID_FIRST_ACTION,
               ID_FIRST_ACTION + boundActionCount - 1);
        Unbind(wxEVT_BUTTON, &MainFrame::OnAction, this, ID_FIRST_ACTION,
               ID_FIRST_ACTION + boundActionCount - 1);
    }
    if (boundBitAliases) Unbind(wxEVT_PG_CHANGED, &MainFrame::OnPropertyChanged, this, ID_BIT_ALIAS_GRID);
    // Zeroed so that a further call would not try to unbind ranges that are already gone.
    boundMemoryCount = 0;
    boundActionCount = 0;
    boundBitAliases = false;
    currentDevice->Detach();
}

// Rebuilds the serial number items and then settles which one is in use. It can be called at any
// time once a device is current.
void MainFrame::RefreshProgrammerList() {
    // The old items have to go before programmerSerials is cleared, since their ids are worked out
    // from its length alone.
    for (std::size_t i = 0; i < programmerSerials.size(); ++i) {
        const int id = ID_FIRST_PROGRAMMER + static_cast<int>(i);
        programmerMenu->Destroy(id);
        Unbind(wxEVT_MENU, &MainFrame::OnSelectProgrammer, this, id);
    }
    programmerSerials.clear();

    std::vector<int32_t> serials = ConnectedBoxes(*library);
    // The menu has room for so many.
    serials.resize(std::min(serials.size(), static_cast<std::size_t>(kMaxProgrammers)));
    for (int i = 0; i < static_cast<int>(serials.size()); ++i) {
        programmerSerials.push_back(serials[static_cast<std::size_t>(i)]);
        const int id = ID_FIRST_PROGRAMMER + i;
        programmerMenu->AppendRadioItem(
            id, wxString::Format("S/N %06X", serials[static_cast<std::size_t>(i)]), wxEmptyString);
        Bind(wxEVT_MENU, &MainFrame::OnSelectProgrammer, this, id);
    }

    // The first item with the wanted serial number gets the mark, even if the number is listed
    // twice. If 0x1234 was wanted but is not connected, the log names it as 001234, the choice
    // falls back to -1 for "Default", and OnClose later stores that -1. A choice that was -1
    // already gives no warning.
    bool found = false;
    for (std::size_t i = 0; i < programmerSerials.size(); ++i) {
        wxMenuItem* item = programmerMenu->FindItem(ID_FIRST_PROGRAMMER + static_cast<int>(i));
        if (programmerSerials[i] == library->programmerSN && !found) {
            item->Check(true);
            SetStatusText(item->GetItemLabelText(), STATUS_PROGRAMMER);
            found = true;
        }
    }
    wxMenuItem* defaultItem = programmerMenu->FindItem(ID_DEFAULT_PROGRAMMER);
    if (!found) {
        defaultItem->Check(true);
        SetStatusText(defaultItem->GetItemLabelText(), STATUS_PROGRAMMER);
        if (library->programmerSN != -1)
            currentDevice->Log(wxString::Format(
                "Warning: programmer S/N %06X not found, switching to \"Default\".", library->programmerSN));
        library->programmerSN = -1;
    }
}

void MainFrame::OnClose(wxCloseEvent& event) {
    // The action runs beneath this handler: the window can close only once it
    // has ended, and after a Yes it stops at its next block, the box closed,
    // and OnAction closes the window then.
    if (actionProgress->IsRunning() && event.CanVeto()) {
        event.Veto();
        // A Yes was given earlier and the action is still coming to its end: further attempts to
        // close are refused without asking again.
        if (closeAfterAction) return;
        wxMessageDialog question(this, "Stop the running action and quit?", "Quit",
                                 wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        if (question.ShowModal() != wxID_YES) return;
        closeAfterAction = true;
        actionProgress->RequestStop();
        return;
    }
    // A close that cannot be vetoed skips both questions but still stores the settings below.
    if (event.CanVeto() && !ConfirmLeavingChanges(this, currentDevice)) {
        event.Veto();
        return;
    }
    // These values go into the configuration object, not straight to disk; the file is written
    // when MainApp::OnExit deletes the store. The device name is taken while the device is still
    // attached.
    const wxPoint position = GetPosition();
    const wxSize size = GetSize();
    config->Write("/Main/PositionX", static_cast<long>(position.x));
    config->Write("/Main/PositionY", static_cast<long>(position.y));
    config->Write("/Main/Width", static_cast<long>(size.x));
    config->Write("/Main/Height", static_cast<long>(size.y));
    config->Write("/Main/Maximized", IsMaximized());
    config->Write("/Main/Device", wxString::FromUTF8(currentDevice->Model().GetName()));
    config->Write("/Main/ProgrammerSN", static_cast<long>(library->programmerSN));
    DeselectDevice();
    // Skipping passes the event on to the toolkit's own close handler, which destroys the frame.
    event.Skip();
}

void MainFrame::OnQuit(wxCommandEvent&) {
    // Not forced: changes that were neither written nor saved are asked about first.
    Close();
}

void MainFrame::OnAbout(wxCommandEvent&) {
    // The first piece has to be a wxString, because two plain character pointers cannot be joined
    // with +.
    wxMessageBox(wxString("This is Bexil Programmer Demo application. Visit ") + kWebAddress + ". ",
                 "About Bexil Programmer Demo", wxOK | wxICON_INFORMATION, this);
}

void MainFrame::OnShowAll(wxCommandEvent&) {
    currentDevice->ShowAllWindows();
}

void MainFrame::OnHideAll(wxCommandEvent&) {
    currentDevice->HideAllWindows();
}

void MainFrame::OnResetLayout(wxCommandEvent&) {
    currentDevice->ResetLayout();
}

// The toolkit has already flipped the check mark when this runs, so IsChecked gives the state the
// user wants, not the one the window is in. A device without the window in question leaves the
// pointer null, and nothing happens.
void MainFrame::OnToggleToolWindow(wxCommandEvent& event) {
    wxMenuItem* item = windowMenu->FindItem(event.GetId());
    if (!item) return;
    ToolChildFrame* window = nullptr;
    switch (event.GetId()) {
        case ID_ACTION_WINDOW:
            window = currentDevice->actionWindow;
            break;
        case ID_BIT_ALIAS_WINDOW:
            window = currentDevice->bitAliasWindow;
            break;
        case ID_HINT_WINDOW:
            window = currentDevice->helpWindow;
            break;
        case ID_LOG_WINDOW:
            window = currentDevice->logWindow;
            break;
        case ID_SETTINGS_WINDOW:
            window = currentDevice->settingsWindow;
            break;
    }
    if (!window) return;
    const bool shown = item->IsChecked();
    window->Show(shown);
    item->Check(shown);
}

void MainFrame::OnToggleMemoryWindow(wxCommandEvent& event) {
    wxMenuItem* item = windowMenu->FindItem(event.GetId());
    const std::size_t m = static_cast<std::size_t>(event.GetId() - ID_FIRST_MEMORY);
    // Guards the index against the windows that really exist, since the bound range came from the
    // model's memory count and not from this list.
    if (!item || m >= currentDevice->memoryWindows.size()) return;
    const bool shown = item->IsChecked();
    currentDevice->memoryWindows[m]->Show(shown);
    item->Check(shown);
}

void MainFrame::OnNew(wxCommandEvent&) {
    currentDevice->NewData();
}

void MainFrame::OnOpen(wxCommandEvent&) {
    currentDevice->OpenFile();
}

void MainFrame::OnSaveAs(wxCommandEvent&) {
    currentDevice->SaveFile();
}

void MainFrame::OnClearLog(wxCommandEvent&) {
    if (currentDevice->logWindow) currentDevice->logWindow->text->Clear();
}

void MainFrame::OnSaveLog(wxCommandEvent&) {
    const wxString path = wxFileSelector("Save log file", wxEmptyString, wxEmptyString, wxEmptyString,
                                         "Text files (*.txt)|*.txt|All files (*.*)|*.*",
                                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT, nullptr);
    // An empty path means the file dialog was cancelled.
    if (path.empty()) return;
    currentDevice->SaveLog(path);
}

void MainFrame::OnRefreshProgrammers(wxCommandEvent&) {
    RefreshProgrammerList();
}

void MainFrame::OnSelectDevice(wxCommandEvent& event) {
    // The radio mark has already moved to the clicked item, so a refusal has to move it back to
    // the device that stays.
    if (!ConfirmLeavingChanges(this, currentDevice)) {
        CheckCurrentDeviceItem();
        return;
    }
    DeselectDevice();
    SelectDevice(event.GetId() - ID_FIRST_DEVICE);
}

// The inner block destroys the dialog before the question about changes appears. The chosen row
// belongs to the catalogue, not to the dialog, so the pointer outlives it. A cancel or an empty
// list leaves it null and the device untouched; no radio mark has moved, so none needs putting
// back.
void MainFrame::OnChooseChip(wxCommandEvent&) {
    const ChipDescription* chip = nullptr;
    {
        ChipChooserDialog chooser(this, ChipCatalogue::All(), &currentDevice->Model().Chip());
        if (chooser.ShowModal() == wxID_OK) chip = chooser.Chosen();
    }
    if (!chip || !ConfirmLeavingChanges(this, currentDevice)) return;
    DeselectDevice();
    SelectChip(*chip);
}

// The id leads back to the place in the list: 203 is programmerSerials[2]. The choice takes effect
// through the library's field and is stored when the frame closes.
void MainFrame::OnSelectProgrammer(wxCommandEvent& event) {
    const int id = event.GetId();
    if (id == ID_DEFAULT_PROGRAMMER)
        library->programmerSN = -1;
    else
        library->programmerSN = programmerSerials[static_cast<std::size_t>(id - ID_FIRST_PROGRAMMER)];
    if (wxMenuItem* item = programmerMenu->FindItem(id))
        SetStatusText(item->GetItemLabelText(), STATUS_PROGRAMMER);
}

void MainFrame::OnAction(wxCommandEvent& event) {
    const std::size_t i = static_cast<std::size_t>(event.GetId() - ID_FIRST_ACTION);
    // The handler returns when its action is over, but events can be handled while it runs, so
    // OnClose may have set closeAfterAction in the meantime.
    if (i < currentDevice->actionHandlers.size()) currentDevice->actionHandlers[i]();
    // If an action is still running, this call was nested inside it, and the closing is left to
    // the outer call. The Close made here passes through OnClose again, which then asks about
    // unsaved changes.
    if (closeAfterAction && !actionProgress->IsRunning()) {
        closeAfterAction = false;
        // Not from inside the handler of a button that closing destroys.
        CallAfter([this] { Close(); });
    }
}

void MainFrame::OnPropertyChanged(wxPropertyGridEvent& event) {
    currentDevice->OnBitAliasChanged(event.GetProperty());
}

// The test for a device is needed because the handlers that call this are bound in the
// constructor, before FinishStart has chosen one.
bool MainFrame::ShapesMemory(const wxPropertyGridEvent& event) const {
    return currentDevice && event.GetProperty() &&
           currentDevice->Model().SettingShapesMemory(event.GetProperty()->GetName().ToStdString());
}

void MainFrame::OnSettingChanging(wxPropertyGridEvent& event) {
    // Skipped at the top so that each way out of the handler lets other handlers see the event; a
    // veto further down still holds.
    event.Skip();
    // The image was laid out for the other word width: bytes kept across the
    // change would land in other words than the chip holds them, so the
    // memory starts anew, after the question that guards every other loss.
    if (!ShapesMemory(event) || ConfirmLeavingChanges(this, currentDevice)) return;
    // Kept as it was, without the grid's message about a refused value; the
    // open cell shows the kept value again.
    event.Veto();
    // Zero clears all the flags for how the grid reacts to a refused value, such as its beep and
    // its message.
    event.SetValidationFailureBehavior(0);
    if (auto* grid = dynamic_cast<wxPropertyGrid*>(event.GetEventObject()))
        grid->CallAfter([grid] { grid->RefreshEditor(); });
}

// Arrives only after OnSettingChanging let the new value through, so the user has already agreed
// to lose any changes and the memories can be laid out anew without a second question.
void MainFrame::OnSettingChanged(wxPropertyGridEvent& event) {
    event.Skip();
    if (!ShapesMemory(event)) return;
    currentDevice->ReshapeMemories();
}
