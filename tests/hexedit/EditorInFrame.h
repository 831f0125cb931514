// A hex editor as the only child of a real frame, sized in character cells,
// and the key and mouse events a user would send it.
#ifndef BEXIL_TEST_EDITOR_IN_FRAME_H
#define BEXIL_TEST_EDITOR_IN_FRAME_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/colour.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "HexEdit.h"
#include "WxTestHarness.h"

class EditorInFrame : public testing::Test {
  protected:
    void TearDown() override;

    // A shown editor whose client area holds columns x lines character cells.
    HexEdit* MakeEditor(int wordCount, int wordWidth, int columns, int lines);
    void ResizeTo(int columns, int lines);
    // Lines the scroll bar covers, the header line included.
    int ScrollLines() const { return editor->GetVirtualSize().y / editor->CharHeight(); }

    // wxEVT_CHAR with the given key code and modifiers (wxMOD_SHIFT, ...);
    // whether the editor kept the key (false: it let the key go on).
    bool Key(int code, int modifiers = 0);
    void KeyTimes(int code, int times, int modifiers = 0);
    void Type(const wxString& text);
    // Moves the cursor to a nibble of the current area without a selection.
    void GoTo(int nibble);
    // Selects the bytes first to last with Shift moves from the first one.
    void SelectBytes(int first, int last);
    void UseCharacterArea();

    // A left-button press in the middle of a character cell (line 0 is the header).
    void ClickCell(int column, int line, bool shift = false);
    void ClickAt(int x, int y, bool shift = false);
    void DragTo(int x, int y);

    // The colour of the back buffer in the middle of a character cell, as "r,g,b".
    std::string CellColour(int column, int line) const;
    std::string PixelColour(int x, int y) const;
    // What the X server shows at a point of the screen, as "r,g,b".
    static std::string ScreenColour(const wxPoint& at);
    // What the X server shows in a rectangle of the screen; an empty image when unreadable.
    static wxImage ScreenImage(const wxRect& rect);
    std::vector<unsigned char> Bytes(int first, int count) const;

    wxFrame* frame = nullptr;
    HexEdit* editor = nullptr;
};

std::string Rgb(const wxColour& colour);

// A change callback that counts its calls in an int.
void CountChanges(void* counter);

#endif
