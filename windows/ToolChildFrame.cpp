/*
 * Gives a tool window a frame of its own, drawn and handled here and not by the platform: border,
 * caption, icon, title and close box. The mouse position is read from the screen and HitTestArea
 * names the part under it; PressFrame then records the start of a drag, OnMotion applies the
 * distance moved since that start, and OnLeftUp ends it. Whatever asks for a new size, a drag, a
 * place rule or a caller, passes through DoSetSize, which applies the size limits. Which window is
 * active is known to the parent alone, so activation and painting ask it.
 */
#include "ToolChildFrame.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/menuitem.h>
#include <wx/region.h>
#include <wx/settings.h>

#include "AccessibleName.h"
#include "ToolIcons.h"
#include "ToolParentFrame.h"
#include "ToolPlacement.h"

const wxSize ToolChildFrame::kDefaultSize(320, 200);

namespace {
// Only the outer kBorder pixels resize, but along them a press less than this far from a corner
// takes the corner and so drags two edges at once.
const int kCornerGrip = 12;
const int kCloseBoxSize = 16;
const int kIconSize = 16;
// Used only for the smallest size a drag can give; a title with less room is still drawn,
// shortened.
const int kMinimumTitleWidth = 40;

const wxColour kActiveCaptionLeft(0x1F, 0x4E, 0x8C);
const wxColour kActiveCaptionRight(0x4F, 0x8B, 0xCC);
const wxColour kInactiveCaptionLeft(0x8C, 0x8C, 0x8C);
const wxColour kInactiveCaptionRight(0xBC, 0xBC, 0xBC);
const wxColour kCloseBoxHot(0xD0, 0x3C, 0x32);
}  // namespace

wxBEGIN_EVENT_TABLE(ToolChildFrame, wxWindow)
    EVT_CLOSE(ToolChildFrame::OnClose)
    EVT_PAINT(ToolChildFrame::OnPaint)
    EVT_LEFT_DOWN(ToolChildFrame::OnLeftDown)
    EVT_LEFT_DCLICK(ToolChildFrame::OnLeftDown)
    EVT_LEFT_UP(ToolChildFrame::OnLeftUp)
    EVT_MOTION(ToolChildFrame::OnMotion)
    EVT_LEAVE_WINDOW(ToolChildFrame::OnLeave)
    EVT_MOUSE_CAPTURE_LOST(ToolChildFrame::OnCaptureLost)
wxEND_EVENT_TABLE()

ToolChildFrame::ToolChildFrame(ToolParentFrame* parent, const wxString& text, const wxPoint& position,
                               const wxSize& size, wxMenuItem* item, const wxString& iconName)
    : toolParent(parent), menuItem(item), captionTitle(text) {
    // wxAutoBufferedPaintDC in OnPaint needs this style: the background is then drawn only there
    // and not erased beforehand, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The window's parent is the client window of the tool parent, not the tool parent itself, so
    // positions are relative to that area.
    Create(parent->GetClientWindow(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
           wxBORDER_NONE | wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE, "frame");
    // Resolved once and captured by value, so the default rule gives the same rectangle for every
    // area size until SetPlaceRule replaces it.
    const wxRect place = ResolvePlace(wxRect(position, size));
    SetPlaceRule([place](const wxSize&) { return place; });
    SetAccessibleName(this, captionTitle);
    parent->AddToolWindow(this);

    // An unknown icon name gives an invalid image; captionIcon then stays empty and OnPaint starts
    // the title at the left end of the caption.
    wxImage icon = ToolIconImage(iconName);
    if (icon.IsOk()) captionIcon = wxBitmap(icon.Scale(kIconSize, kIconSize, wxIMAGE_QUALITY_HIGH));
    Bind(wxEVT_SIZE, &ToolChildFrame::OnSize, this);
    Bind(wxEVT_SET_CURSOR, &ToolChildFrame::OnSetCursor, this);
    Bind(wxEVT_CHILD_FOCUS, &ToolChildFrame::OnChildFocus, this);
}

// A window must not be destroyed while it holds the mouse capture, which is the case if it goes in
// the middle of a drag. The tool parent is called here, so it has to outlive its tool windows.
ToolChildFrame::~ToolChildFrame() {
    if (HasCapture()) ReleaseMouse();
    toolParent->ForgetChild(this);
}

void ToolChildFrame::SetTitle(const wxString& text) {
    captionTitle = text;
    // Makes the next paint measure again; with the old size kept, the new title would be shortened
    // and centred by the measurements of the previous one.
    captionTextSize = wxDefaultSize;
    SetAccessibleName(this, captionTitle);
    RefreshRect(GetCaptionRect(), false);
}

void ToolChildFrame::Activate() {
    toolParent->ActivateChild(this);
}

bool ToolChildFrame::IsActive() const {
    return toolParent->GetActiveChild() == this;
}

wxPoint ToolChildFrame::GetClientAreaOrigin() const {
    // With a border of 4 and a caption of 22 this is (4, 26) in outer coordinates.
    return wxPoint(kBorder, kBorder + kCaptionHeight);
}

// An outer size of 320 x 200 leaves a client area of 312 x 170. A window smaller than its own
// frame reports 0, not a negative size. DoSetClientSize is the inverse and must change together
// with this.
void ToolChildFrame::DoGetClientSize(int* width, int* height) const {
    const wxSize outer = GetSize();
    if (width) *width = std::max(outer.x - 2 * kBorder, 0);
    if (height) *height = std::max(outer.y - 2 * kBorder - kCaptionHeight, 0);
}

void ToolChildFrame::DoSetClientSize(int width, int height) {
    SetSize(width + 2 * kBorder, height + 2 * kBorder + kCaptionHeight);
}

void ToolChildFrame::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    // -1 means "keep" unless it is asked for as it is.
    const bool exact = (sizeFlags & wxSIZE_ALLOW_MINUS_ONE) != 0;
    // The limits would turn a -1 that means "keep" into a real size, so the limited value is used
    // only where a size was really given.
    const wxSize limited = LimitToolSize(wxSize(width, height));
    if (width != wxDefaultCoord || exact) width = limited.x;
    if (height != wxDefaultCoord || exact) height = limited.y;
    wxWindow::DoSetSize(x, y, width, height, sizeFlags);
}

// Compares first, so a window that is already reachable is not moved. The flag matters because -1
// is a valid coordinate here: without it, a window meant to go to x = -1 would keep its old x.
void ToolChildFrame::KeepCaptionReachable() {
    const wxPoint position = ReachableToolPosition(GetRect(), toolParent->GetToolAreaSize());
    if (position != GetPosition()) SetSize(wxRect(position, GetSize()), wxSIZE_ALLOW_MINUS_ONE);
}

wxRect ToolChildFrame::ResolvePlace(const wxRect& wanted) {
    wxRect place = wanted;
    if (place.x == wxDefaultCoord || place.y == wxDefaultCoord) {
        // Asked for only once: a rule that leaves the position open is applied again at changes of
        // the area, and the window would otherwise step along the cascade each time. Only the
        // missing coordinate is filled in, so (-1, 50) keeps its 50.
        if (cascadePosition == wxDefaultPosition) cascadePosition = toolParent->NextCascadePosition();
        if (place.x == wxDefaultCoord) place.x = cascadePosition.x;
        if (place.y == wxDefaultCoord) place.y = cascadePosition.y;
    }
    // A size below zero has no area to show (and the toolkit refuses it): the
    // layer chooses it as for -1.
    if (place.width < 0) place.width = kDefaultSize.x;
    // Width and height are replaced separately: -5 x 300 becomes 320 x 300.
    if (place.height < 0) place.height = kDefaultSize.y;
    return place;
}

// The rule must not be empty, because it is called at once and calling an empty std::function
// throws.
void ToolChildFrame::SetPlaceRule(PlaceRule rule) {
    placeRule = std::move(rule);
    ApplyPlaceRule();
}

void ToolChildFrame::ApplyPlaceRule() {
    // Every value is taken as it is, negative ones included, within the size limits.
    SetSize(ResolvePlace(placeRule(toolParent->GetToolAreaSize())), wxSIZE_ALLOW_MINUS_ONE);
    // Comes after SetSize because it judges the rectangle the window really has, with the size
    // limits already applied.
    KeepCaptionReachable();
}

bool ToolChildFrame::Show(bool show) {
    // The parent's area may have shrunk while the window was hidden, so the caption is checked
    // before the window appears.
    if (show) KeepCaptionReachable();
    return wxWindow::Show(show);
}

void ToolChildFrame::AddChild(wxWindowBase* child) {
    wxWindow::AddChild(child);
    // The child is still being built; place it once its creator is done.
    CallAfter(&ToolChildFrame::LayoutContent);
}

// Every child gets the same rectangle, so several children would lie on top of each other. Dialogs
// and other top-level children keep their own place, and a child that already fits is not sized
// again.
void ToolChildFrame::LayoutContent() {
    const wxRect client = GetClientRect();
    for (wxWindow* child : GetChildren())
        if (!child->IsTopLevel() && child->GetRect() != client) child->SetSize(client);
}

wxRect ToolChildFrame::GetCaptionRect() const {
    return wxRect(kBorder, kBorder, std::max(GetSize().x - 2 * kBorder, 0), kCaptionHeight);
}

// In a window 320 wide the caption covers x 4 to 315, so the box starts at 315 - 2 - 16 = 297; its
// top is 4 + (22 - 16) / 2 = 7.
wxRect ToolChildFrame::GetCloseBoxRect() const {
    const wxRect caption = GetCaptionRect();
    return wxRect(caption.GetRight() - 2 - kCloseBoxSize, caption.y + (kCaptionHeight - kCloseBoxSize) / 2,
                  kCloseBoxSize, kCloseBoxSize);
}

wxSize ToolChildFrame::GetDragMinimum() const {
    // Comes to 8 + 4 + 16 + 40 + 16 + 4 = 88 wide and 8 + 22 = 30 high. A minimum size that was
    // not set is -1 and loses against these.
    const wxSize frameMinimum(2 * kBorder + 4 + kIconSize + kMinimumTitleWidth + kCloseBoxSize + 4,
                              2 * kBorder + kCaptionHeight);
    const wxSize minimum = GetMinSize();
    return wxSize(std::max(frameMinimum.x, minimum.x), std::max(frameMinimum.y, minimum.y));
}

// In a window of 320 x 200, (2, 100) is the left edge and (2, 8) the top left corner, but (8, 8)
// is caption: being near a corner counts only on the border itself. A point outside the window
// also passes the border tests and so counts as border.
ToolChildFrame::Area ToolChildFrame::HitTestArea(const wxPoint& point) const {
    const wxSize size = GetSize();
    const bool left = point.x < kBorder, right = point.x >= size.x - kBorder;
    const bool top = point.y < kBorder, bottom = point.y >= size.y - kBorder;
    const bool nearLeft = point.x < kCornerGrip, nearRight = point.x >= size.x - kCornerGrip;
    const bool nearTop = point.y < kCornerGrip, nearBottom = point.y >= size.y - kCornerGrip;
    if (left || right || top || bottom) {
        if ((left && nearTop) || (top && nearLeft)) return AREA_TOP_LEFT;
        if ((right && nearTop) || (top && nearRight)) return AREA_TOP_RIGHT;
        if ((left && nearBottom) || (bottom && nearLeft)) return AREA_BOTTOM_LEFT;
        if ((right && nearBottom) || (bottom && nearRight)) return AREA_BOTTOM_RIGHT;
        if (left) return AREA_LEFT;
        if (right) return AREA_RIGHT;
        return top ? AREA_TOP : AREA_BOTTOM;
    }
    // The close box lies inside the caption, so it has to be tested first or it could never be
    // hit.
    if (GetCloseBoxRect().Contains(point)) return AREA_CLOSE_BOX;
    if (GetCaptionRect().Contains(point)) return AREA_CAPTION;
    return AREA_CLIENT;
}

// The veto tells the sender that the window lives on. Unchecking the menu item from code sends no
// menu event, so this does not come back as a command; the item may be null.
void ToolChildFrame::OnClose(wxCloseEvent& event) {
    if (event.CanVeto()) event.Veto();
    Hide();
    if (menuItem) menuItem->Check(false);
}

void ToolChildFrame::OnSize(wxSizeEvent& event) {
    LayoutContent();
    Refresh(false);
    event.Skip();  // the tool window's own size handling comes next
}

bool ToolChildFrame::ContentCovers(const wxRegion& area) const {
    const wxRect client = GetClientRect();
    bool covered = false;
    for (const wxWindow* child : GetChildren())
        if (!child->IsTopLevel() && child->IsShown() && child->GetRect() == client) covered = true;
    // With no child filling the client area the face is visible there, and the caller paints
    // everything.
    if (!covered) return false;
    // What remains is the frame alone, the whole window less its client area, cut down to the area
    // asked about. In a window of 320 x 200 an area from y = 40 to 60 inside the border leaves
    // nothing, while one reaching up to y = 20 touches the caption.
    wxRegion own(wxRect(wxPoint(0, 0), GetSize()));
    own.Subtract(wxRect(GetClientAreaOrigin(), client.GetSize()));
    own.Intersect(area);
    return own.IsEmpty();
}

void ToolChildFrame::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // The face goes under the content too: a content that leaves pixels of
    // its own unpainted, as the Action window's panel does around the rounded
    // corners of its buttons, shows the face there and not the window below.
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    // A paint of the content alone, such as a scroll bar fading over it, needs
    // neither the border nor the caption drawn again.
    if (ContentCovers(GetUpdateRegion())) return;
    const wxSize size = GetSize();
    const bool active = IsActive();

    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    // Two nested outlines, each one pixel wide, take the outer half of the 4 pixel border; the
    // inner two pixels keep the face colour.
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT)));
    dc.DrawRectangle(1, 1, size.x - 2, size.y - 2);

    const wxRect caption = GetCaptionRect();
    dc.GradientFillLinear(caption, active ? kActiveCaptionLeft : kInactiveCaptionLeft,
                          active ? kActiveCaptionRight : kInactiveCaptionRight, wxEAST);
    int x = caption.x + 3;
    if (captionIcon.IsOk()) {
        dc.DrawBitmap(captionIcon, x, caption.y + (kCaptionHeight - kIconSize) / 2, true);
        x += kIconSize + 4;
    }

    const wxRect closeBox = GetCloseBoxRect();
    wxFont font = GetFont();
    font.MakeBold();
    dc.SetFont(font);
    dc.SetTextForeground(active ? *wxWHITE : wxColour(0x30, 0x30, 0x30));
    // With an icon the title starts at 7 + 20 = 27, so a window 320 wide leaves 297 - 4 - 27 = 266
    // pixels, and the frame's minimum of 88 still leaves 34. Narrower windows can give zero or
    // less, and then no title is drawn.
    const int room = closeBox.x - 4 - x;
    if (room > 0) {
        // Measured here and not in SetTitle because the size depends on the bold font selected
        // into this context.
        if (captionTextSize == wxDefaultSize) captionTextSize = dc.GetTextExtent(captionTitle);
        // A title that fits is drawn as it is, without measuring it letter by letter.
        const wxString shown = captionTextSize.x <= room
                                   ? captionTitle
                                   : wxControl::Ellipsize(captionTitle, dc, wxELLIPSIZE_END, room);
        const int textHeight = captionTextSize.y;
        // Keeps the text off the close box even where the shortened title is still wider than the
        // room.
        dc.SetClippingRegion(wxRect(x, caption.y, room, kCaptionHeight));
        dc.DrawText(shown, x, caption.y + (kCaptionHeight - textHeight) / 2);
        dc.DestroyClippingRegion();
    }

    dc.SetPen(wxPen(wxColour(0x50, 0x50, 0x50)));
    dc.SetBrush(wxBrush(closeBoxHot ? kCloseBoxHot : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRoundedRectangle(closeBox, 2);
    dc.SetPen(wxPen(closeBoxHot ? *wxWHITE : wxColour(0x20, 0x20, 0x20), 2));
    wxRect cross = closeBox;
    cross.Deflate(4);
    dc.DrawLine(cross.GetLeft(), cross.GetTop(), cross.GetRight() + 1, cross.GetBottom() + 1);
    dc.DrawLine(cross.GetLeft(), cross.GetBottom() + 1, cross.GetRight() + 1, cross.GetTop());
}

void ToolChildFrame::FocusContent() {
    wxWindow* focus = FindFocus();
    // Leaves the focus alone if it is already inside, so a click on the caption does not move it
    // to another control.
    if (focus && IsDescendant(focus)) return;
    wxWindow* last = lastFocus.get();
    // The weak reference reads as null once the control is destroyed. One that is hidden, disabled
    // or moved to another parent is passed over as well, and the first usable child is taken.
    if (last && IsDescendant(last) && last->IsShownOnScreen() && last->IsEnabled()) {
        last->SetFocus();
        return;
    }
    for (wxWindow* child : GetChildren()) {
        if (child->IsShown() && child->IsEnabled()) {
            child->SetFocus();
            return;
        }
    }
}

// With the mouse at (500, 400) on the screen, the parent's client window at (100, 80) and this
// window at (150, 120) in it, the result is (250, 200).
wxPoint ToolChildFrame::MouseInOuter() const {
    // Worked out from the screen: the toolkit reports mouse positions
    // relative to the client area origin, which lies inside our own frame.
    return wxGetMousePosition() - toolParent->GetClientWindow()->GetScreenPosition() - GetPosition();
}

// Also receives double clicks, so the second press of a quick pair on the caption or border starts
// a drag like the first.
void ToolChildFrame::OnLeftDown(wxMouseEvent&) {
    if (PressFrame()) return;
    // The client area where no control covers it.
    Activate();
    FocusContent();
}

bool ToolChildFrame::PressFrame() {
    const Area area = HitTestArea(MouseInOuter());
    if (area == AREA_CLIENT) return false;
    Activate();
    // A press on the close box leaves the keyboard where it is, since the release may hide this
    // window.
    if (area != AREA_CLOSE_BOX) FocusContent();
    dragArea = area;
    // Mouse and rectangle are kept as they were at the press. Each motion works from them with the
    // whole distance, so after being held at a limit the edge meets the mouse again when it
    // returns.
    dragStartMouse = wxGetMousePosition();
    dragStartRect = GetRect();
    if (area == AREA_CLOSE_BOX) {
        drag = DRAG_CLOSE_BOX;
        SetCloseBoxHot(true);
    } else {
        drag = area == AREA_CAPTION ? DRAG_MOVE : DRAG_RESIZE;
    }
    // With the capture, motion and release arrive here even when the mouse leaves the window or
    // was pressed over a child.
    if (!HasCapture()) CaptureMouse();
    return true;
}

void ToolChildFrame::OnLeftUp(wxMouseEvent&) {
    // EndDrag resets the drag, so its kind is copied first. The capture is given back before Close
    // hides the window, and a release outside the box cancels the click.
    const Drag finished = drag;
    EndDrag();
    if (finished == DRAG_CLOSE_BOX && GetCloseBoxRect().Contains(MouseInOuter())) Close();
}

void ToolChildFrame::OnMotion(wxMouseEvent&) {
    const wxPoint delta = wxGetMousePosition() - dragStartMouse;
    switch (drag) {
        case DRAG_MOVE:
            MoveTo(delta);
            break;
        case DRAG_RESIZE:
            ResizeTo(delta);
            break;
        case DRAG_CLOSE_BOX:
            SetCloseBoxHot(GetCloseBoxRect().Contains(MouseInOuter()));
            break;
        case DRAG_NONE:
            // With no button action under way this only lights the close box under the mouse.
            SetCloseBoxHot(HitTestArea(MouseInOuter()) == AREA_CLOSE_BOX);
            break;
    }
}

void ToolChildFrame::OnLeave(wxMouseEvent&) {
    if (drag == DRAG_NONE) SetCloseBoxHot(false);
}

// The capture is already gone, so it must not be released here as EndDrag does. The window stays
// where the drag has brought it.
void ToolChildFrame::OnCaptureLost(wxMouseCaptureLostEvent&) {
    drag = DRAG_NONE;
    SetCloseBoxHot(false);
}

void ToolChildFrame::EndDrag() {
    drag = DRAG_NONE;
    SetCloseBoxHot(false);
    if (HasCapture()) ReleaseMouse();
}

void ToolChildFrame::MoveTo(const wxPoint& delta) {
    // A start at (100, 50) and a mouse movement of (30, -10) ask for (130, 40), before the caption
    // is kept within reach.
    const wxRect moved(dragStartRect.GetPosition() + delta, dragStartRect.GetSize());
    SetSize(wxRect(ReachableToolPosition(moved, toolParent->GetToolAreaSize()), moved.GetSize()),
            wxSIZE_ALLOW_MINUS_ONE);
}

void ToolChildFrame::ResizeTo(const wxPoint& delta) {
    const wxSize minimum = GetDragMinimum();
    const wxSize area = toolParent->GetToolAreaSize();
    const wxRect start = dragStartRect;
    wxRect rect = start;
    const bool left = dragArea == AREA_LEFT || dragArea == AREA_TOP_LEFT || dragArea == AREA_BOTTOM_LEFT;
    const bool right = dragArea == AREA_RIGHT || dragArea == AREA_TOP_RIGHT || dragArea == AREA_BOTTOM_RIGHT;
    const bool top = dragArea == AREA_TOP || dragArea == AREA_TOP_LEFT || dragArea == AREA_TOP_RIGHT;
    const bool bottom =
        dragArea == AREA_BOTTOM || dragArea == AREA_BOTTOM_LEFT || dragArea == AREA_BOTTOM_RIGHT;
    // The edge that is not dragged stays where it is. A dragged edge stops
    // where it would take the last strip of the caption out of reach.
    if (left) {
        // GetRight is the last pixel inside, so one is added: x = 100 and width = 320 give an edge
        // at 420. With the frame's minimum width of 88 the left edge can then go no further than
        // 332.
        const int rightEdge = start.GetRight() + 1;
        int x = std::min(start.x + delta.x, rightEdge - minimum.x);
        x = std::max(x, rightEdge - kMaximumToolSize.x);
        // Taking the larger of limit and start.x keeps a window that already lies beyond the limit
        // from jumping at the first motion. An area without width sets no limit.
        if (area.x > 0) x = std::min(x, std::max(area.x - kBorder - kReachableCaption.x, start.x));
        rect.x = x;
        rect.width = rightEdge - x;
    } else if (right) {
        // A start width of 320 dragged by -300 would be 20 and is raised to the minimum.
        // std::clamp requires that the minimum does not exceed the maximum.
        int width = std::clamp(start.width + delta.x, minimum.x, kMaximumToolSize.x);
        // For a window hanging over the left side of the area: at start.x = -200 the width stays
        // at least kReachableCaption.x + 204, unless it was narrower at the start.
        width = std::max(width, std::min(kReachableCaption.x + kBorder - start.x, start.width));
        rect.width = width;
    }
    if (top) {
        const int bottomEdge = start.GetBottom() + 1;
        int y = std::min(start.y + delta.y, bottomEdge - minimum.y);
        y = std::max(y, bottomEdge - kMaximumToolSize.y);
        // The caption ends kBorder + kCaptionHeight below y, so this keeps kReachableCaption.y
        // pixels of it below the top of the area; the next line does the same at the bottom.
        y = std::max(y, std::min(kReachableCaption.y - kBorder - kCaptionHeight, start.y));
        if (area.y > 0) y = std::min(y, std::max(area.y - kBorder - kReachableCaption.y, start.y));
        rect.y = y;
        rect.height = bottomEdge - y;
    } else if (bottom) {
        // The caption does not move with the bottom edge, so only the size limits apply.
        rect.height = std::clamp(start.height + delta.y, minimum.y, kMaximumToolSize.y);
    }
    SetSize(rect, wxSIZE_ALLOW_MINUS_ONE);
}

void ToolChildFrame::OnSetCursor(wxSetCursorEvent& event) {
    // Also asked on behalf of a child under the mouse: some controls reach
    // into the border, which still resizes.
    wxStockCursor cursor = wxCURSOR_NONE;
    // During a drag the part that was pressed decides, so the cursor does not change when the
    // mouse runs ahead of an edge held at a limit.
    switch (drag == DRAG_NONE ? HitTestArea(MouseInOuter()) : dragArea) {
        case AREA_LEFT:
        case AREA_RIGHT:
            cursor = wxCURSOR_SIZEWE;
            break;
        case AREA_TOP:
        case AREA_BOTTOM:
            cursor = wxCURSOR_SIZENS;
            break;
        case AREA_TOP_LEFT:
        case AREA_BOTTOM_RIGHT:
            cursor = wxCURSOR_SIZENWSE;
            break;
        case AREA_TOP_RIGHT:
        case AREA_BOTTOM_LEFT:
            cursor = wxCURSOR_SIZENESW;
            break;
        default:
            break;
    }
    // Over caption, close box and content the event is passed on, which lets the usual cursor
    // appear.
    if (cursor == wxCURSOR_NONE) {
        event.Skip();
        return;
    }
    event.SetCursor(wxCursor(cursor));
}

void ToolChildFrame::OnChildFocus(wxChildFocusEvent& event) {
    wxWindow* focus = FindFocus();
    // Remembered for FocusContent, which returns the keyboard to this control.
    if (focus && IsDescendant(focus)) lastFocus = focus;
    toolParent->FocusArrived(this);
    event.Skip();
}

void ToolChildFrame::SetCloseBoxHot(bool hot) {
    // OnMotion calls this at every movement, so an unchanged state must not cause a repaint.
    if (hot == closeBoxHot) return;
    closeBoxHot = hot;
    RefreshRect(GetCloseBoxRect(), false);
}
