// The window half of Device: attaching and detaching with the tool windows,
// their Window-menu items and remembered layout, the log, and the copies
// between the memory image and the hex editors.
#include <algorithm>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include "ActionWindow.h"
#include "AtomicFile.h"
#include "BitAliasWindow.h"
#include "ConfigBool.h"
#include "ConfigNumber.h"
#include "DefaultToolGeometry.h"
#include "Device.h"
#include "DeviceHelpWindow.h"
#include "FileSystemPath.h"
#include "HexEdit.h"
#include "LogWindow.h"
#include "MemoryWindow.h"
#include "SettingsWindow.h"
#include "ToolParentFrame.h"

namespace {
// Window-menu identifiers of the tool windows.
const int kActionItem = 16;
// The log item is appended for any device; the other fixed items appear only when their window has
// something to show, so code using these identifiers must allow for a missing item.
const int kBitAliasItem = 17;
const int kHintItem = 18;
const int kLogItem = 19;
const int kSettingsItem = 20;
// Memory m has the item 400 + m, so memory 1 is 401. Creating, closing, showing and tiling compute
// it the same way.
const int kFirstMemoryItem = 400;
const int kFirstActionId = 300;

// The remembered place of one tool window: its keys and what the file holds.
struct Placement {
    wxString prefix;  // "/24LC02/Action", "/24LC02/Mem0", ...
    bool visible;
    // x, y, width and height, each where the file holds a number for it.
    long value[4];
    // Where this is false, value[i] is not used.
    bool stored[4];

    // The stored values; the tile's where the file has none.
    wxRect In(const wxRect& tile) const {
        // Each number falls back by itself: with only a width of 500 stored, the window is 500
        // wide and takes x, y and height from the tile.
        const int tileValue[4] = {tile.x, tile.y, tile.width, tile.height};
        int place[4];
        for (int i = 0; i < 4; ++i) place[i] = stored[i] ? static_cast<int>(value[i]) : tileValue[i];
        return wxRect(place[0], place[1], place[2], place[3]);
    }
};

wxMenuItem* AppendWindowItem(wxMenu* windowMenu, int id, const wxString& label) {
    windowMenu->Append(id, label, wxEmptyString, wxITEM_CHECK);
    return windowMenu->FindItem(id);
}

Placement ReadPlacement(wxFileConfig* config, const wxString& prefix) {
    // A device with no stored entry asks for true as the default, so its windows start out
    // visible.
    Placement placement{prefix, ReadConfigBool(config, prefix + "Visible", true), {}, {}};
    // Within reach of any screen, whatever the file says.
    const struct {
        const char* key;
        long minimum, maximum;
    } entries[4] = {{"PositionX", -10000, 10000},
                    {"PositionY", -10000, 10000},
                    {"Width", 0, 10000},
                    {"Height", 0, 10000}};
    for (int i = 0; i < 4; ++i) {
        // The parts are joined without a separator: "/24LC02/Mem0" and "Width" give
        // "/24LC02/Mem0Width". WritePlacement builds its keys the same way, and the two must stay
        // in step.
        const wxString key = prefix + entries[i].key;
        long number = 0;
        // This first read only finds out whether a number is there; its value is dropped, and the
        // one kept comes from ReadConfigNumber with the limits above.
        placement.stored[i] = config->Read(key, &number);
        placement.value[i] = ReadConfigNumber(config, key, 0, entries[i].minimum, entries[i].maximum);
    }
    return placement;
}

// Where a tool window starts: the place read, taken in the client area as it
// is now and again as long as the frame follows its area.
ToolChildFrame::PlaceRule StartPlace(const Placement& placement, ToolKind kind, int memory = 0,
                                     int memoryCount = 1) {
    // The rule captures copies because the window keeps it after the creating function has
    // returned. Stored numbers give the same result for any area, while missing ones move with the
    // default tile.
    return [placement, kind, memory, memoryCount](const wxSize& area) {
        return placement.In(DefaultToolGeometry(kind, area, memory, memoryCount));
    };
}

// Must run while the window still exists, since place and visibility are read from it; the close
// functions therefore call it before their delete.
void WritePlacement(wxFileConfig* config, const wxString& prefix, ToolChildFrame* window) {
    // A place taken from a client area not yet on screen is one the user has
    // not seen: the file keeps what it holds.
    if (window->GetToolParent()->IsToolAreaOnScreen()) {
        const wxPoint position = window->GetPosition();
        const wxSize size = window->GetSize();
        config->Write(prefix + "PositionX", static_cast<long>(position.x));
        config->Write(prefix + "PositionY", static_cast<long>(position.y));
        config->Write(prefix + "Width", static_cast<long>(size.x));
        config->Write(prefix + "Height", static_cast<long>(size.y));
    }
    // Visibility does not depend on the client area, so it is written even when the place is not.
    config->Write(prefix + "Visible", window->IsShown());
}

// Words [firstWord, endWord) of memory m between the model's slots (least
// significant byte first, the slot's unused bytes zero) and the editor (most
// significant byte first).
void ReadEditorWords(DeviceModel& model, const MemoryWindow& window, int m, int firstWord, int endWord) {
    // A width of 2 in a slot of 4 turns the editor bytes 12 34 into the slot bytes 34 12 00 00.
    // The word width must not exceed the slot width, or the fill below would get a reversed range.
    const int width = window.wordWidth;
    const std::size_t slotWidth = static_cast<std::size_t>(model.maxWordWidth);
    const std::vector<unsigned char>& buffer = window.hexEdit->buffer;
    for (int w = firstWord; w < endWord; ++w) {
        // The editor packs words without gaps, so word 3 of width 2 starts at byte 6; the slots
        // are spaced by the model, hence SlotOffset.
        const unsigned char* editor = &buffer[static_cast<std::size_t>(w) * width];
        unsigned char* slot = &model.data[model.SlotOffset(m, w)];
        for (int k = 0; k < width; ++k) slot[width - 1 - k] = editor[k];
        std::fill(slot + width, slot + slotWidth, 0);
    }
}

// The reverse of ReadEditorWords; the slot's unused bytes are not looked at. It changes the buffer
// without drawing, so the callers follow it with a Redraw of the same words.
void WriteEditorWords(const DeviceModel& model, MemoryWindow& window, int m, int firstWord, int endWord) {
    const int width = window.wordWidth;
    std::vector<unsigned char>& buffer = window.hexEdit->buffer;
    for (int w = firstWord; w < endWord; ++w) {
        const unsigned char* slot = &model.data[model.SlotOffset(m, w)];
        unsigned char* editor = &buffer[static_cast<std::size_t>(w) * width];
        for (int k = 0; k < width; ++k) editor[k] = slot[width - 1 - k];
    }
}

void RemoveWindowItem(wxMenu* menu, int id) {
    // Serves the Action menu as well. Destroy deletes the item, so the item pointer given to the
    // tool window must not be used after this. The lookup comes first because Destroy expects an
    // item that exists.
    if (menu->FindItem(id)) menu->Destroy(id);
}

void SetShown(ToolChildFrame* window, wxMenu* windowMenu, int id, bool shown) {
    // A device without actions, aliases, a hint or settings has no such window, so null is an
    // ordinary case and the callers need no test of their own.
    if (!window) return;
    window->Show(shown);
    if (wxMenuItem* item = windowMenu->FindItem(id)) item->Check(shown);
}

// A stored setting counts only when it reads as a value the setting accepts:
// an empty, unreadable or refused entry (a hand edit, an older version's
// value) leaves the device's default, which is written back at the close.
void TakeStoredSetting(wxPGProperty* property, const wxString& text) {
    wxVariant value = property->GetValue();
    // StringToValue also answers false when the text gives the value the property already has;
    // returning then loses nothing.
    if (!property->StringToValue(value, text, wxPG_FULL_VALUE) || value.IsNull()) return;
    wxPGValidationInfo validation;
    // The check comes before SetValue so that a refused value never reaches the property.
    if (!property->ValidateValue(value, validation)) return;
    property->SetValue(value);
}
}  // namespace

void Device::Attach(ToolParentFrame* mainFrame, wxFileConfig* configuration, wxMenu* actions, wxMenu* windows,
                    ProgrammerLibrary* programmerLibrary) {
    // The Create functions below use the frame, the configuration and the menus, so these are set
    // first. They are borrowed: Detach deletes the tool windows but none of these, and they must
    // outlive it, because closing a window writes its place and removes its menu items.
    frame = mainFrame;
    config = configuration;
    actionMenu = actions;
    windowMenu = windows;
    library = programmerLibrary;

    CreateActionWindow();
    CreateBitAliasWindow();
    CreateHintWindow();
    CreateLogWindow();
    // Reads the stored settings into their properties, so it has to come before TakeSettings.
    CreateSettingsWindow();
    // The stored settings shape the memories (a C part's organisation).
    TakeSettings();
    // The image and the memory windows are sized from the model, so both wait until the settings
    // have been taken. FollowEditors comes last because it needs the bit alias window and the
    // editors.
    model.AllocateImage();
    CreateMemoryWindows();
    FollowEditors();
}

void Device::FollowEditors() {
    // Without bit aliases the editors report nothing, and edits stay in their buffers until
    // ReadEditors copies them.
    if (!bitAliasWindow) return;
    for (MemoryWindow* window : memoryWindows) {
        window->hexEdit->changeContext = this;
        // The lambda captures nothing; the device travels through changeContext. New editors know
        // neither, so FollowEditors must run again whenever the memory windows are created anew.
        window->hexEdit->changeCallback = [](void* device) {
            static_cast<Device*>(device)->OnEditorChanged();
        };
        window->hexEdit->notifyChange = true;
    }
}

// For a setting that changes the shape of the memories while the device is attached. Closing the
// old windows writes their places and creating the new ones reads them back, so the layout
// survives. The editors are not read first, so edits not yet in the model go with the old windows.
void Device::ReshapeMemories() {
    TakeSettings();
    CloseMemoryWindows();
    model.ReleaseImage();
    model.AllocateImage();
    CreateMemoryWindows();
    FollowEditors();
    RefreshBitAliases();
    WriteEditors();
    MarkEditorsUnchanged();
}

// The close functions return at once for a window that was never created, so a device with few
// windows needs no special case. Once the log window is closed, further log lines are dropped. The
// image goes last, after the editors that show it.
void Device::Detach() {
    CloseActionWindow();
    CloseBitAliasWindow();
    CloseHintWindow();
    CloseLogWindow();
    CloseSettingsWindow();
    CloseMemoryWindows();
    model.ReleaseImage();
}

void Device::CreateActionWindow() {
    // CreateActions fills these three lists in parallel: index i is one action in each of them.
    // They are cleared first, or attaching the device again would add its actions a second time.
    actionShortLabels.Clear();
    actionLabels.Clear();
    actionHandlers.clear();
    CreateActions();
    // With no action there is neither a window nor a menu item, and actionWindow stays null.
    if (actionHandlers.empty()) return;

    wxMenuItem* item = AppendWindowItem(windowMenu, kActionItem, "&Action");
    const Placement placement = ReadPlacement(config, "/" + wxString::FromUTF8(model.GetName()) + "/Action");
    const ToolChildFrame::PlaceRule place = StartPlace(placement, ToolKind::Action);
    // The rule is applied once by hand for the constructor, then handed to the window for later
    // changes of the area.
    const wxRect rect = place(frame->GetToolAreaSize());
    item->Check(placement.visible);
    actionWindow = new ActionWindow(frame, "Action", rect.GetPosition(), rect.GetSize(), item, actionColumns);
    actionWindow->SetPlaceRule(place);
    actionWindow->Show(placement.visible);
    for (std::size_t i = 0; i < actionHandlers.size(); ++i) {
        // The menu item and the button share one identifier: action 2 is 302 in both.
        const int id = kFirstActionId + static_cast<int>(i);
        actionMenu->Append(id, actionLabels[i], wxEmptyString, wxITEM_NORMAL);
        actionWindow->AddButton(id, actionShortLabels[i]);
    }
}

void Device::CreateBitAliasWindow() {
    bitAliasProperties.clear();
    model.ClearBitAliasRows();
    CreateBitAliases();
    // bitAliasWindow then stays null, which also tells FollowEditors to leave the editors alone.
    if (bitAliasProperties.empty()) return;

    wxMenuItem* item = AppendWindowItem(windowMenu, kBitAliasItem, "&Bit Alias");
    const Placement placement =
        ReadPlacement(config, "/" + wxString::FromUTF8(model.GetName()) + "/BitAlias");
    const ToolChildFrame::PlaceRule place = StartPlace(placement, ToolKind::BitAlias);
    const wxRect rect = place(frame->GetToolAreaSize());
    item->Check(placement.visible);
    bitAliasWindow = new BitAliasWindow(frame, "Bit Alias", rect.GetPosition(), rect.GetSize(), item);
    bitAliasWindow->SetPlaceRule(place);
    bitAliasWindow->Show(placement.visible);
    // The grid owns the properties from here on; the list keeps plain pointers to them until the
    // window is closed.
    for (wxStringProperty* property : bitAliasProperties) bitAliasWindow->grid->Append(property);
}

void Device::CreateHintWindow() {
    const wxString hint = wxString::FromUTF8(model.GetHint());
    if (hint.empty()) return;

    wxMenuItem* item = AppendWindowItem(windowMenu, kHintItem, "Dev&ice Hint");
    // The key says Help although the window is titled Device Hint. CloseHintWindow writes the same
    // key; changing one of them would lose the remembered place.
    const Placement placement = ReadPlacement(config, "/" + wxString::FromUTF8(model.GetName()) + "/Help");
    const ToolChildFrame::PlaceRule place = StartPlace(placement, ToolKind::Hint);
    const wxRect rect = place(frame->GetToolAreaSize());
    item->Check(placement.visible);
    helpWindow = new DeviceHelpWindow(frame, "Device Hint", rect.GetPosition(), rect.GetSize(), item);
    helpWindow->SetPlaceRule(place);
    helpWindow->Show(placement.visible);
    helpWindow->AddLine(hint);
}

void Device::CreateLogWindow() {
    wxMenuItem* item = AppendWindowItem(windowMenu, kLogItem, "&Log");
    const Placement placement = ReadPlacement(config, "/" + wxString::FromUTF8(model.GetName()) + "/Log");
    const ToolChildFrame::PlaceRule place = StartPlace(placement, ToolKind::Log);
    const wxRect rect = place(frame->GetToolAreaSize());
    item->Check(placement.visible);
    logWindow = new LogWindow(frame, "Log", rect.GetPosition(), rect.GetSize(), item);
    logWindow->SetPlaceRule(place);
    // Lines logged before this point are dropped by the sink, so nothing logged while the earlier
    // windows are created can be seen.
    logSink.SetWindow(logWindow);
    logWindow->Show(placement.visible);
}

void Device::CreateSettingsWindow() {
    settings.clear();
    CreateSettings();
    if (settings.empty()) return;

    wxMenuItem* item = AppendWindowItem(windowMenu, kSettingsItem, "Se&ttings");
    const Placement placement =
        ReadPlacement(config, "/" + wxString::FromUTF8(model.GetName()) + "/Settings");
    const ToolChildFrame::PlaceRule place = StartPlace(placement, ToolKind::Settings);
    const wxRect rect = place(frame->GetToolAreaSize());
    item->Check(placement.visible);
    settingsWindow = new SettingsWindow(frame, "Settings", rect.GetPosition(), rect.GetSize(), item);
    settingsWindow->SetPlaceRule(place);
    settingsWindow->Show(placement.visible);
    for (wxPGProperty* property : settings) {
        settingsWindow->grid->Append(property);
        wxString stored;
        // For the 24LC02 the key is "/24LC02/Option" followed by the property's name, so renaming
        // a property abandons its stored value.
        if (config->Read("/" + wxString::FromUTF8(model.GetName()) + "/Option" + property->GetName(),
                         &stored))
            TakeStoredSetting(property, stored);
    }
}

void Device::CreateMemoryWindows() {
    const int count = model.GetMemoryCount();
    // A negative count would turn into a huge size, hence the lower bound of 0. The index in this
    // list is the memory's number in the model, in the item identifiers and in the configuration
    // keys.
    memoryWindows.assign(static_cast<std::size_t>(std::max(count, 0)), nullptr);
    for (int m = 0; m < count; ++m) {
        const wxString prefix =
            "/" + wxString::FromUTF8(model.GetName()) + "/" + wxString::Format("Mem%d", m);
        wxMenuItem* item =
            AppendWindowItem(windowMenu, kFirstMemoryItem + m, wxString::FromUTF8(model.GetMemoryName(m)));
        const Placement placement = ReadPlacement(config, prefix);
        const ToolChildFrame::PlaceRule place = StartPlace(placement, ToolKind::Memory, m, count);
        const wxRect rect = place(frame->GetToolAreaSize());
        item->Check(placement.visible);
        auto* window = new MemoryWindow(frame, wxString::FromUTF8(model.GetMemoryName(m)), rect.GetPosition(),
                                        rect.GetSize(), item, model.GetWordWidth(m), model.GetWordCount(m));
        window->SetPlaceRule(place);
        window->Show(placement.visible);
        memoryWindows[static_cast<std::size_t>(m)] = window;
    }
}

void Device::CloseActionWindow() {
    if (!actionWindow) return;
    RemoveWindowItem(windowMenu, kActionItem);
    // The number of handlers tells how many menu items were appended, so the list must still be
    // whole here; it is cleared at the next CreateActionWindow.
    for (std::size_t i = 0; i < actionHandlers.size(); ++i)
        RemoveWindowItem(actionMenu, kFirstActionId + static_cast<int>(i));
    WritePlacement(config, "/" + wxString::FromUTF8(model.GetName()) + "/Action", actionWindow);
    delete actionWindow;
    // Null makes a second close, and showing, hiding or tiling, pass over the window.
    actionWindow = nullptr;
}

void Device::CloseBitAliasWindow() {
    if (!bitAliasWindow) return;
    RemoveWindowItem(windowMenu, kBitAliasItem);
    WritePlacement(config, "/" + wxString::FromUTF8(model.GetName()) + "/BitAlias", bitAliasWindow);
    delete bitAliasWindow;
    bitAliasWindow = nullptr;
    // The grid owned the properties; keep no pointers to them.
    bitAliasProperties.clear();
    model.ClearBitAliasRows();
}

void Device::CloseHintWindow() {
    if (!helpWindow) return;
    RemoveWindowItem(windowMenu, kHintItem);
    WritePlacement(config, "/" + wxString::FromUTF8(model.GetName()) + "/Help", helpWindow);
    delete helpWindow;
    helpWindow = nullptr;
}

void Device::CloseLogWindow() {
    if (!logWindow) return;
    RemoveWindowItem(windowMenu, kLogItem);
    // The sink lets go of the window before it is deleted; otherwise the next logged line would go
    // to a dead window.
    logSink.SetWindow(nullptr);
    WritePlacement(config, "/" + wxString::FromUTF8(model.GetName()) + "/Log", logWindow);
    delete logWindow;
    logWindow = nullptr;
}

void Device::CloseSettingsWindow() {
    if (!settingsWindow) return;
    RemoveWindowItem(windowMenu, kSettingsItem);
    WritePlacement(config, "/" + wxString::FromUTF8(model.GetName()) + "/Settings", settingsWindow);
    // The values are written before the delete because the grid owns the properties. They are
    // saved as text with the same wxPG_FULL_VALUE flag that TakeStoredSetting uses to parse them.
    for (wxPGProperty* property : settings)
        config->Write("/" + wxString::FromUTF8(model.GetName()) + "/Option" + property->GetName(),
                      property->GetValueAsString(wxPG_FULL_VALUE));
    delete settingsWindow;
    settingsWindow = nullptr;
    settings.clear();  // the grid owned the properties
}

void Device::CloseMemoryWindows() {
    // Counts the windows, not the model's memories: ReshapeMemories has already taken the new
    // settings, so the model may report another number than the one these windows were created
    // for.
    for (std::size_t m = 0; m < memoryWindows.size(); ++m) {
        RemoveWindowItem(windowMenu, kFirstMemoryItem + static_cast<int>(m));
        WritePlacement(
            config,
            "/" + wxString::FromUTF8(model.GetName()) + "/" + wxString::Format("Mem%d", static_cast<int>(m)),
            memoryWindows[m]);
        delete memoryWindows[m];
    }
    // With the list empty, ReadEditors, WriteEditors and ShowWords do nothing and
    // HasUnsavedChanges answers false.
    memoryWindows.clear();
}

void Device::ShowAllWindows() {
    SetShown(actionWindow, windowMenu, kActionItem, true);
    SetShown(bitAliasWindow, windowMenu, kBitAliasItem, true);
    SetShown(helpWindow, windowMenu, kHintItem, true);
    SetShown(logWindow, windowMenu, kLogItem, true);
    SetShown(settingsWindow, windowMenu, kSettingsItem, true);
    for (std::size_t m = 0; m < memoryWindows.size(); ++m)
        SetShown(memoryWindows[m], windowMenu, kFirstMemoryItem + static_cast<int>(m), true);
}

void Device::ResetLayout() {
    // Replaces the rule that held the stored place with one that knows only the default tile, and
    // shows the window even if it was hidden. The configuration is not touched here; it gets the
    // new place when the window is closed.
    const auto tile = [this](ToolChildFrame* window, int id, ToolKind kind, int memory = 0) {
        if (!window) return;
        // For the tools that are not memories the count is at least 1, the same value StartPlace
        // assumes by default.
        const int count = std::max(model.GetMemoryCount(), 1);
        window->SetPlaceRule([kind, memory, count](const wxSize& area) {
            return DefaultToolGeometry(kind, area, memory, count);
        });
        SetShown(window, windowMenu, id, true);
    };
    tile(actionWindow, kActionItem, ToolKind::Action);
    tile(bitAliasWindow, kBitAliasItem, ToolKind::BitAlias);
    tile(helpWindow, kHintItem, ToolKind::Hint);
    tile(logWindow, kLogItem, ToolKind::Log);
    tile(settingsWindow, kSettingsItem, ToolKind::Settings);
    for (std::size_t m = 0; m < memoryWindows.size(); ++m)
        tile(memoryWindows[m], kFirstMemoryItem + static_cast<int>(m), ToolKind::Memory, static_cast<int>(m));
}

// Hiding keeps the windows alive: the log still collects lines and the editors keep their
// contents. The hidden state is stored at the close, so the windows stay hidden when the device is
// attached again.
void Device::HideAllWindows() {
    SetShown(actionWindow, windowMenu, kActionItem, false);
    SetShown(bitAliasWindow, windowMenu, kBitAliasItem, false);
    SetShown(helpWindow, windowMenu, kHintItem, false);
    SetShown(logWindow, windowMenu, kLogItem, false);
    SetShown(settingsWindow, windowMenu, kSettingsItem, false);
    for (std::size_t m = 0; m < memoryWindows.size(); ++m)
        SetShown(memoryWindows[m], windowMenu, kFirstMemoryItem + static_cast<int>(m), false);
}

void Device::Log(const wxString& text) {
    // The sink takes UTF-8 and turns it back into a wxString for the window.
    logSink.AddLine(TimeStamped(text.utf8_string()));
}

void Device::SaveLog(const wxString& path) {
    if (!logWindow) return;
    // The text needs a variable of its own: the buffer from utf8_str may point into the string
    // instead of holding a copy, so the string has to live until the bytes are written.
    const wxString logText = logWindow->text->GetValue();
    const wxScopedCharBuffer text = logText.utf8_str();
    std::string error;
    // The buffer's length counts bytes, not characters, which is what the file needs for text
    // outside ASCII.
    if (!WriteFileAtomically(FileSystemPath(path),
                             std::vector<unsigned char>(text.data(), text.data() + text.length()), error)) {
        // The user learns that the file was not written instead of finding out later.
        wxMessageBox("Save log failed: " + wxString::FromUTF8(error) + ".\n" + path, "Save log",
                     wxOK | wxICON_ERROR);
    }
}

// Brings the model up to date with what the user sees, as SaveFile needs before it writes the
// image. The editors' change marks stay as they are.
void Device::ReadEditors() {
    for (std::size_t m = 0; m < memoryWindows.size(); ++m)
        ReadEditorWords(model, *memoryWindows[m], static_cast<int>(m), 0,
                        model.GetWordCount(static_cast<int>(m)));
}

// Overwrites the editors' buffers, so edits not yet read into the model are lost; OpenFile calls
// it only after a successful load.
void Device::WriteEditors() {
    for (std::size_t m = 0; m < memoryWindows.size(); ++m) {
        WriteEditorWords(model, *memoryWindows[m], static_cast<int>(m), 0,
                         model.GetWordCount(static_cast<int>(m)));
        memoryWindows[m]->hexEdit->Redraw();
    }
}

void Device::ShowWords(int memory, int firstWord, int endWord) {
    // A memory without a window is ignored, but the word range is not checked: it must lie within
    // the memory.
    if (memory < 0 || static_cast<std::size_t>(memory) >= memoryWindows.size()) return;
    MemoryWindow& window = *memoryWindows[static_cast<std::size_t>(memory)];
    WriteEditorWords(model, window, memory, firstWord, endWord);
    // Redraw takes byte offsets: words 4 to 8 of width 2 are the bytes 8 to 16, the end not
    // included.
    window.hexEdit->Redraw(firstWord * window.wordWidth, endWord * window.wordWidth);
}

// Only the words the user changed go to the model and back, so a key costs
// the same in any size of memory.
void Device::OnEditorChanged() {
    std::vector<HexEdit::ByteRange> words(memoryWindows.size());
    for (std::size_t m = 0; m < memoryWindows.size(); ++m) {
        const HexEdit::ByteRange bytes = memoryWindows[m]->hexEdit->TakeUserChange();
        if (bytes.Empty()) continue;
        const int width = memoryWindows[m]->wordWidth;
        // Widens the byte range to whole words, rounding the begin down and the end up. With width
        // 2, a change of byte 3 alone is the range 3 to 4 and becomes words 1 to 2, which is word
        // 1.
        words[m] = HexEdit::ByteRange{bytes.begin / width, (bytes.end + width - 1) / width};
        ReadEditorWords(model, *memoryWindows[m], static_cast<int>(m), words[m].begin, words[m].end);
    }
    // Comes between the two loops because the aliases show the image: the changed words of all the
    // memories must be in the model first. The second loop then shows those words as the model
    // holds them after the refresh.
    RefreshBitAliases();
    for (std::size_t m = 0; m < memoryWindows.size(); ++m) {
        if (words[m].Empty()) continue;
        MemoryWindow& window = *memoryWindows[m];
        WriteEditorWords(model, window, static_cast<int>(m), words[m].begin, words[m].end);
        window.hexEdit->Redraw(words[m].begin * window.wordWidth, words[m].end * window.wordWidth);
    }
}

// Changes count from the last MarkEditorsUnchanged, which follows a successful open or save or a
// reshaping. A device without memories has nothing to save.
bool Device::HasUnsavedChanges() const {
    for (const MemoryWindow* window : memoryWindows)
        if (window->hexEdit->HasChanges()) return true;
    return false;
}

// SaveFile calls this only when the file was written, so a failed save leaves the changes marked
// as unsaved.
void Device::MarkEditorsUnchanged() {
    for (MemoryWindow* window : memoryWindows) window->hexEdit->MarkUnchanged();
}
