// The hex editor's blinking cursor cell, drawn by the editor's own paint over
// what the editor shows, so the cell always shows the byte's current value.
// (A caret that saves the pixels under it and puts them back when it blinks
// out restores a value the editor has redrawn since.)
//
// It blinks while it is shown and stops blinking, shown, after a quiet spell
// without key presses or moves, as the toolkit's own text views do.
#ifndef BEXIL_HEX_CARET_H
#define BEXIL_HEX_CARET_H

#include <wx/gdicmn.h>
#include <wx/timer.h>

class wxDC;
class wxWindow;

class HexCaret : public wxTimer {
  public:
    // Half a blink: shown, then hidden, this long each.
    static constexpr int blinkMilliseconds = 500;
    // Blinking stops after this long without Restart.
    static constexpr int quietMilliseconds = 10000;

    HexCaret(wxWindow* window, const wxSize& size);

    // Places the cell (client pixels) and shows it, lit; or hides it.
    void ShowAt(const wxPoint& position);
    void Hide();
    // A key press or a move: lit again and blinking for another quiet spell.
    void Restart();

    bool IsVisible() const { return visible; }
    // Whether the cell is drawn now (shown, and in the lit half of a blink).
    bool IsLit() const { return visible && lit; }
    bool IsBlinking() const { return IsRunning(); }
    wxPoint GetPosition() const { return rect.GetPosition(); }
    wxSize GetSize() const { return rect.GetSize(); }

    // Draws the lit cell on the paint's context.
    void Draw(wxDC& dc) const;

    // One half of a blink, as the timer calls it.
    void Notify() override;

  private:
    void RefreshCell() const;

    wxWindow* const window;
    wxRect rect;
    bool visible = false;
    bool lit = false;
    int blinksLeft = 0;
};

#endif
