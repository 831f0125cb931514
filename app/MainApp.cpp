/*
 * Starts the program, keeps what lives as long as it does, and ends it. OnInit loads the driver
 * library first, then opens the configuration, takes the window geometry from it and makes the
 * frame, which is given both pointers. A failed load leaves config and frame null and carries on
 * with exitCode 1, so OnRun leaves without a main loop. OnExit unloads and frees the library and
 * deletes the store.
 */
#include "MainApp.h"

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "ConfigStore.h"
#include "MainFrame.h"
#include "ProgrammerLibrary.h"
#include "ToolkitPlace.h"

namespace {
const char* const kTitle = "Bexil Programmer Demo";
}

// Sizes are clamped first because the position tests use them. With width 1024, x = -1000 stays,
// as the right edge is at 24, while x = -1100 puts it at -76 and x becomes 0.
wxRect ClampMainWindowGeometry(long x, long y, long width, long height) {
    if (width < 50) width = 50;
    if (width > 5000) width = 5000;
    if (height < 40) height = 40;
    if (height > 4000) height = 4000;
    if (x > 10000) x = 0;
    if (width + x < 0) x = 0;
    if (y > 10000) y = 0;
    if (height + y < 0) y = 0;
    return wxRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                  static_cast<int>(height));
}

bool MainApp::OnInit() {
    // Read while the frame is made: its status line measures the first text.
    StartFontConfiguration();
    library = new ProgrammerLibrary;
    if (library->Load() != ProgrammerLibrary::LOADED) {
        // Show the names of missing entry points before the box that ends the program.
        for (const ProgrammerLibrary::MissingEntryPoint& missing : library->missingEntryPoints)
            wxLogError("Couldn't find symbol '%s' in a dynamic library: %s", wxString::FromUTF8(missing.name),
                       wxString::FromUTF8(missing.reason));
        wxLog::FlushActive();
        wxMessageBox("Cannot load bexil.dll library!", kTitle, wxICON_ERROR);
        exitCode = 1;
        // True even though loading failed: wx calls OnRun and OnExit only after a successful
        // OnInit, and they return the exit code and free the library.
        return true;
    }

    config = new ConfigStore;
    const wxRect geometry = ClampMainWindowGeometry(
        config->ReadLong("/Main/PositionX", 0), config->ReadLong("/Main/PositionY", 0),
        config->ReadLong("/Main/Width", 1024), config->ReadLong("/Main/Height", 768));

    frame = new MainFrame(config, library, kTitle, geometry.GetPosition(), geometry.GetSize());
    frame->ShowAndStart();
    exitCode = 0;
    return true;
}

wxLayoutDirection MainApp::GetLayoutDirection() const {
    return wxLayout_LeftToRight;
}

int MainApp::OnRun() {
    if (exitCode != 0) {
        ExitMainLoop();
        return exitCode;
    }
    return wxApp::OnRun();
}

int MainApp::OnExit() {
    if (library) {
        library->Unload();
        delete library;
        library = nullptr;
    }
    // Deleting the store writes the changed values to the file.
    delete config;
    config = nullptr;
    return wxApp::OnExit();
}
