/*
 * Redraws one terminal line in place with a carriage return. `shown` tells whether a bar is on
 * screen: Advance sets it at the first drawing, and End, Interrupt and Resume do nothing visible
 * without it.
 */
#include "TerminalProgress.h"

#include <string>

namespace {
// A task shorter than this shows no bar.
constexpr auto moment = std::chrono::milliseconds(300);
constexpr auto redrawPause = std::chrono::milliseconds(100);
constexpr std::size_t barWidth = 40;
}  // namespace

TerminalProgress::TerminalProgress(std::FILE* output, bool isTerminal)
    : stream(output), terminal(isTerminal) {}

void TerminalProgress::Begin(const std::string& taskName, std::size_t taskTotal) {
    task = taskName;
    total = taskTotal;
    done = 0;
    running = true;
    shown = false;
    started = Clock::now();
}

void TerminalProgress::Advance(std::size_t taskDone) {
    done = taskDone;
    if (!terminal || !running) return;
    const auto now = Clock::now();
    if (!shown && now - started < moment) return;
    // The last step skips the pause between drawings, so the bar reaches 100% without delay.
    if (shown && now - lastDrawn < redrawPause && done < total) return;
    shown = true;
    Draw();
}

void TerminalProgress::End() {
    if (shown) {
        Draw();
        std::fputs("\n", stream);
        std::fflush(stream);
    }
    running = false;
    shown = false;
}

void TerminalProgress::Interrupt() {
    if (!shown) return;
    std::fputs("\r\033[K", stream);
}

void TerminalProgress::Resume() {
    if (shown) Draw();
}

void TerminalProgress::Draw() {
    // 1024 of 4096 gives 25% and 10 of 40 marks. An empty task counts as complete, which avoids
    // dividing by zero. `done` must not exceed `total`, as barWidth - filled is unsigned.
    const std::size_t percent = total == 0 ? 100 : done * 100 / total;
    const std::size_t filled = total == 0 ? barWidth : done * barWidth / total;
    const std::string bar = std::string(filled, '#') + std::string(barWidth - filled, '-');
    std::fprintf(stream, "\r%-9s [%s] %3zu%%", task.c_str(), bar.c_str(), percent);
    std::fflush(stream);
    lastDrawn = Clock::now();
}
