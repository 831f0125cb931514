// Copying the whole 1 MiB flash memory out of the hex editor and pasting it
// back, beside xxd dumping the same bytes as a whole process in the same run.
// Needs a display (xvfb-run). Memory that stays after the copies and pastes
// is reported as rss_growth_kib.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "HexEdit.h"

namespace {

constexpr int SIZE = 1 << 20;

// Takes the second field of statm, the resident pages, and counts 4 KiB for each: 5000 pages give
// 20000. If the file cannot be read the result is 0.
long ResidentKib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// One editor in a shown frame, filled from a fixed seed so that runs work on the same bytes. Both
// windows are on the heap because the toolkit deletes child windows with their parent.
struct Editor {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Hex", wxPoint(0, 0), wxSize(700, 500));
    HexEdit* edit = new HexEdit(frame, SIZE, 1);

    Editor() {
        std::mt19937 random(14);
        for (auto& byte : edit->buffer) byte = static_cast<unsigned char>(random());
        frame->Show();
        edit->Redraw();
        // Handles the events of showing the frame now, so that they do not fall into the first
        // timing.
        wxTheApp->Yield();
    }
    ~Editor() { frame->Destroy(); }

    // Hands a character event straight to the editor, without the keyboard or the focus. Codes
    // below 0x20 count as typed with Control, as 1 is Ctrl+A; Tab is 9 but a plain key, so it is
    // left out. Keys such as Home need the flag from the caller.
    void Key(int code, bool control = false) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        event.SetControlDown(control || (code < 0x20 && code != WXK_TAB));
        event.SetEventObject(edit);
        edit->ProcessWindowEvent(event);
    }
    void Area(bool hexadecimal) {
        if (edit->HexColumn() != hexadecimal) Key(WXK_TAB);
    }
};

Editor* theEditor = nullptr;

// Made on first use, since windows can exist only once main has started the toolkit. The
// benchmarks share it, so each starts with the column and selection the one before left.
Editor& TheEditor() {
    if (!theEditor) theEditor = new Editor;
    return *theEditor;
}

void Copy(benchmark::State& state, bool hexadecimal) {
    Editor& editor = TheEditor();
    editor.Area(hexadecimal);
    const long before = ResidentKib();
    for (auto _ : state) {
        editor.Key(1);  // Ctrl+A
        editor.Key(3);  // Ctrl+C
    }
    state.counters["rss_growth_kib"] = static_cast<double>(ResidentKib() - before);
}

// Over the whole memory selected, or typed over it from the first byte on.
void Paste(benchmark::State& state, bool hexadecimal, bool overSelection) {
    Editor& editor = TheEditor();
    editor.Area(hexadecimal);
    editor.Key(1);
    editor.Key(3);
    // The clipboard now holds the whole memory, so each paste should leave the buffer equal to
    // this copy.
    const std::vector<unsigned char> copied = editor.edit->buffer;
    const long before = ResidentKib();
    for (auto _ : state) {
        if (overSelection)
            editor.Key(1);  // Ctrl+A
        else
            editor.Key(WXK_HOME, true);
        editor.Key(22);  // Ctrl+V
    }
    state.counters["rss_growth_kib"] = static_cast<double>(ResidentKib() - before);
    // Compared once after the loop, which keeps the check out of the measured time.
    if (editor.edit->buffer != copied) state.SkipWithError("the paste did not give back the bytes copied");
}

void BM_CopyHex(benchmark::State& state) {
    Copy(state, true);
}
void BM_CopyText(benchmark::State& state) {
    Copy(state, false);
}
void BM_PasteHexOverAll(benchmark::State& state) {
    Paste(state, true, true);
}
void BM_PasteTextOverAll(benchmark::State& state) {
    Paste(state, false, true);
}
void BM_PasteHexAtStart(benchmark::State& state) {
    Paste(state, true, false);
}
void BM_PasteTextAtStart(benchmark::State& state) {
    Paste(state, false, false);
}

// The anchor: xxd's dump of the same 1 MiB, the whole process.
void BM_AnchorXxdWholeProcess(benchmark::State& state) {
    const std::string path =
        std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bexil-hexedit-benchmark.bin";
    {
        // The inner block closes the file, and so flushes it, before xxd reads it.
        std::ofstream out(path, std::ios::binary);
        const auto& buffer = TheEditor().edit->buffer;
        out.write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    }
    // The quotes keep a folder name with spaces as one argument. The time includes the shell that
    // std::system starts.
    const std::string command = "xxd '" + path + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("xxd failed");
    }
    std::remove(path.c_str());
}

BENCHMARK(BM_CopyHex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteHexOverAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteTextOverAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteHexAtStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteTextAtStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorXxdWholeProcess)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Must come before the initializer, which would otherwise make an application object without
    // windows.
    wxApp::SetInstance(new wxApp);
    wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk()) {
        std::fprintf(stderr, "cannot start the toolkit: is there a display?\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    // The frame has to go while the toolkit is still running; the pointer is null if a filter left
    // out the benchmarks that use the editor.
    delete theEditor;
    benchmark::Shutdown();
    return 0;
}
