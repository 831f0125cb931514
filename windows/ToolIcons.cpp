/*
 * Draws the program's icons with vector calls when they are asked for, so no image files are
 * loaded. DrawingFor maps a name to a drawing function, ToolIconImage runs it on a transparent
 * image, and ToolIcon wraps the result as a wxIcon. The drawings use fixed coordinates between 0
 * and 32 and are not scaled to kToolIconSize, so a change of that size means changing them too.
 * Later shapes cover earlier ones, which makes the order of calls part of each picture.
 */
#include "ToolIcons.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/pen.h>

namespace {
using Drawing = void (*)(wxGraphicsContext&);

// Takes 0xRRGGBB: 0x2F6DB5 becomes red 47, green 109 and blue 181.
wxColour Rgb(unsigned value) {
    return wxColour((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// The outline is centred on the edge and so reaches 0.75 beyond the given rectangle. Brush and pen
// stay set afterwards, so code that draws directly after a Box sets its own.
void Box(wxGraphicsContext& gc, double x, double y, double w, double h, double radius, unsigned fill,
         unsigned outline) {
    gc.SetBrush(gc.CreateBrush(wxBrush(Rgb(fill))));
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(Rgb(outline)).Width(1.5)));
    gc.DrawRoundedRectangle(x, y, w, h, radius);
}

// Sets only the pen and leaves the brush as it was. The round caps lengthen the line by half its
// width at both ends.
void Line(wxGraphicsContext& gc, double x1, double y1, double x2, double y2, unsigned colour, double width) {
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(Rgb(colour)).Width(width).Cap(wxCAP_ROUND)));
    gc.StrokeLine(x1, y1, x2, y2);
}

// A chip with pins on both sides.
void Chip(wxGraphicsContext& gc, double x, double y, double w, double h, unsigned body) {
    // One pair of pins every 5 units, ending short of the lower edge: a chip at y = 4.5 with
    // height 17 gets pins at 7.5, 12.5 and 17.5, one of height 9 a single pair. They come before
    // the body, which then covers their inner ends.
    for (double py = y + 3; py < y + h - 2; py += 5) {
        Line(gc, x - 3, py, x, py, 0xA0A0A0, 2);
        Line(gc, x + w, py, x + w + 3, py, 0xA0A0A0, 2);
    }
    Box(gc, x, y, w, h, 2, body, 0x101010);
    gc.SetBrush(gc.CreateBrush(wxBrush(Rgb(0x909090))));
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.DrawEllipse(x + 2, y + 2, 3, 3);
}

void DrawApp(wxGraphicsContext& gc) {
    Box(gc, 1.5, 5.5, 29, 21, 4, 0x2F6DB5, 0x163A66);    // the programmer box
    Box(gc, 4.5, 9.5, 16, 13, 1.5, 0xE8E8E8, 0x505050);  // its socket
    Chip(gc, 8.5, 11.5, 8, 9, 0x262626);
    gc.SetBrush(gc.CreateBrush(wxBrush(Rgb(0x3CD65A))));
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.DrawEllipse(23, 10, 5, 5);  // power lamp
    Line(gc, 23.5, 19, 27.5, 19, 0xFFFFFF, 1.5);
    Line(gc, 23.5, 22, 27.5, 22, 0xFFFFFF, 1.5);
}

void DrawAction(wxGraphicsContext& gc) {
    Box(gc, 2.5, 4.5, 27, 23, 5, 0xF2F2F2, 0x5A5A5A);
    wxGraphicsPath triangle = gc.CreatePath();
    triangle.MoveToPoint(11, 9);
    triangle.AddLineToPoint(23, 16);
    triangle.AddLineToPoint(11, 23);
    triangle.CloseSubpath();
    gc.SetBrush(gc.CreateBrush(wxBrush(Rgb(0x2E9E3E))));
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(Rgb(0x1B6B27)).Width(1.5).Join(wxJOIN_ROUND)));
    gc.DrawPath(triangle);
}

void DrawBitAlias(wxGraphicsContext& gc) {
    // A row of bits with a bracket naming a field of them.
    const unsigned bits[] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) Box(gc, 2.5 + 7 * i, 4.5, 6, 10, 1, bits[i] ? 0xF5B324 : 0xFFFFFF, 0x6A4A00);
    // The bracket runs from 9.5 to 22.5, exactly under the second and third box, the two that are
    // filled as set bits.
    Line(gc, 9.5, 17.5, 9.5, 20.5, 0x6A4A00, 1.5);
    Line(gc, 9.5, 20.5, 22.5, 20.5, 0x6A4A00, 1.5);
    Line(gc, 22.5, 17.5, 22.5, 20.5, 0x6A4A00, 1.5);
    Box(gc, 6.5, 23.5, 19, 7, 2, 0xFFF1C9, 0x6A4A00);
    Line(gc, 10, 27, 22, 27, 0x6A4A00, 1.5);
}

void DrawHint(wxGraphicsContext& gc) {
    // Drawn first because the disc below overlaps the chip's lower right corner.
    Chip(gc, 5.5, 4.5, 10, 17, 0x262626);
    gc.SetBrush(gc.CreateBrush(wxBrush(Rgb(0x2F6DB5))));
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(Rgb(0x163A66)).Width(1.5)));
    gc.DrawEllipse(14.5, 14.5, 16, 16);
    // A question mark, drawn as lines: a glyph would cost a font of its own.
    wxGraphicsPath hook = gc.CreatePath();
    // With y pointing down, the arc starts at the left (20, 20.2), passes over the top and the
    // right side and ends at the bottom (22.5, 22.7), where the stem continues down to 24.2.
    hook.AddArc(22.5, 20.2, 2.5, M_PI, M_PI * 2.5, true);
    hook.AddLineToPoint(22.5, 24.2);
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(*wxWHITE).Width(1.9).Cap(wxCAP_ROUND).Join(wxJOIN_ROUND)));
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    gc.StrokePath(hook);
    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(gc.CreateBrush(*wxWHITE_BRUSH));
    // Placed by its corner: 21.35 plus half of 2.3 centres the dot under the stem at 22.5.
    gc.DrawEllipse(21.35, 25.6, 2.3, 2.3);
}

void DrawLog(wxGraphicsContext& gc) {
    Box(gc, 5.5, 2.5, 21, 27, 2, 0xFFFFFF, 0x505050);
    for (int i = 0; i < 5; ++i) {
        Line(gc, 9, 8 + 4.5 * i, 12, 8 + 4.5 * i, 0x2F6DB5, 2);
        // Odd rows end at 20 and even ones at 23, so the lines look like text of uneven length.
        Line(gc, 14, 8 + 4.5 * i, i % 2 ? 20 : 23, 8 + 4.5 * i, 0x707070, 1.5);
    }
}

void DrawSettings(wxGraphicsContext& gc) {
    // Three sliders.
    const double knobs[] = {20, 9, 15};
    for (int i = 0; i < 3; ++i) {
        const double y = 7 + 9 * i;
        Line(gc, 4, y, 28, y, 0x606060, 2);
        // The values are the knobs' centres: 20 gives a box from 17 to 23 on the track at y = 7.
        Box(gc, knobs[i] - 3, y - 4.5, 6, 9, 1.5, 0xD9822B, 0x7A4510);
    }
}

void DrawMemory(wxGraphicsContext& gc) {
    Box(gc, 2.5, 2.5, 27, 27, 2, 0xFFFFFF, 0x505050);
    gc.SetPen(*wxTRANSPARENT_PEN);
    // Four bands of 6.25 fill the sheet from y = 4 to 29, shaded in turn, each with three dark
    // cells.
    for (int row = 0; row < 4; ++row) {
        gc.SetBrush(gc.CreateBrush(wxBrush(Rgb(row % 2 ? 0xFFFFFF : 0xC9EAFD))));
        gc.DrawRectangle(4, 4 + 6.25 * row, 24, 6.25);
        for (int column = 0; column < 3; ++column) {
            gc.SetBrush(gc.CreateBrush(wxBrush(Rgb(0x303030))));
            gc.DrawRectangle(6 + 7.5 * column, 5.5 + 6.25 * row, 5, 3.5);
        }
    }
}

// Names must match exactly, case included; any other gives a null pointer, which ToolIconImage
// tests before calling. A new icon needs its drawing function and a line here.
Drawing DrawingFor(const wxString& name) {
    if (name == "ICON_APP") return DrawApp;
    if (name == "ICON_ACT") return DrawAction;
    if (name == "ICON_ALI") return DrawBitAlias;
    if (name == "ICON_HLP") return DrawHint;
    if (name == "ICON_LOG") return DrawLog;
    if (name == "ICON_SET") return DrawSettings;
    if (name == "ICON_MEM") return DrawMemory;
    return nullptr;
}
}  // namespace

// An unknown name gives an invalid image, so callers check IsOk before using it.
wxImage ToolIconImage(const wxString& name) {
    const Drawing drawing = DrawingFor(name);
    if (!drawing) return wxImage();
    wxImage image(kToolIconSize, kToolIconSize);
    image.InitAlpha();
    // The image starts out black and InitAlpha makes it opaque, so without this the parts no shape
    // covers would show as a black square. The alpha buffer holds one byte per pixel.
    std::fill(image.GetAlpha(), image.GetAlpha() + kToolIconSize * kToolIconSize, 0);
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        drawing(*gc);
    }  // the image receives the drawing when the context goes
    return image;
}

wxIcon ToolIcon(const wxString& name) {
    wxIcon icon;
    const wxImage image = ToolIconImage(name);
    // For an unknown name the bitmap is not made from the invalid image, and the caller gets an
    // empty icon.
    if (image.IsOk()) icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}
