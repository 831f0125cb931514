/*
 * Runs the blinking of a cursor cell on a timer. State changes do not draw; they invalidate the
 * cell's rectangle, and the window's paint is expected to call Draw, which fills the cell while it
 * is lit.
 */
#include "HexCaret.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>
#include <wx/window.h>

HexCaret::HexCaret(wxWindow* window_, const wxSize& size) : window(window_), rect(wxPoint(0, 0), size) {}

void HexCaret::ShowAt(const wxPoint& position) {
    if (visible && position == rect.GetPosition()) return;
    // The old cell is invalidated before the rectangle moves, or its picture would stay behind.
    if (visible) RefreshCell();
    rect.SetPosition(position);
    visible = true;
    Restart();
}

void HexCaret::Hide() {
    if (!visible) return;
    Stop();
    RefreshCell();
    visible = false;
}

void HexCaret::Restart() {
    if (!visible) return;
    lit = true;
    // 10000 / 500 gives 20 ticks; the twentieth stops the timer with the cell lit.
    blinksLeft = quietMilliseconds / blinkMilliseconds;
    RefreshCell();
    Start(blinkMilliseconds);
}

void HexCaret::Notify() {
    if (!visible) {
        Stop();
        return;
    }
    if (--blinksLeft <= 0) {
        // Quiet: it stays lit and the timer stops.
        Stop();
        lit = true;
    } else {
        lit = !lit;
    }
    RefreshCell();
}

void HexCaret::Draw(wxDC& dc) const {
    if (!IsLit()) return;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(rect);
}

void HexCaret::RefreshCell() const {
    window->RefreshRect(rect, false);
}
