// A tool window inside a ToolParentFrame: caption with the window's icon,
// title and close box, a resize border, moved by dragging the caption and
// resized by dragging the border on all four sides and corners (never below
// its minimum size), raised and activated by a click or when the keyboard
// focus comes into it.
//
// GetPosition() is relative to the parent frame's client area and GetSize()
// is the outer size, caption and border included. Children created with the
// tool window as parent fill its client area, below the caption and inside
// the border. The close box sends a close event; the tool windows veto it
// and only hide, unchecking their Window-menu item.
//
// The window cannot be lost: its size stays within kMinimumToolSize and
// kMaximumToolSize, and a drag, its creation and showing it keep a strip of
// its caption inside the parent's client area. Accessibility tools know it
// by its title.
#ifndef BEXIL_TOOL_CHILD_FRAME_H
#define BEXIL_TOOL_CHILD_FRAME_H

#include <functional>

#include <wx/bitmap.h>
#include <wx/weakref.h>
#include <wx/window.h>

class ToolParentFrame;
class wxMenuItem;

class ToolChildFrame : public wxWindow {
  public:
    static const int kBorder = 4;
    static const int kCaptionHeight = 22;
    // Size given to a window whose creator leaves its size to the layer (-1).
    static const wxSize kDefaultSize;

    // A position or size of -1 lets the layer choose, and so does any size
    // below zero. A place at which the caption could not be grabbed is pulled
    // back just enough; any other place, also one partly outside the client
    // area, is taken as it is.
    ToolChildFrame(ToolParentFrame* parent, const wxString& title, const wxPoint& position,
                   const wxSize& size, wxMenuItem* item, const wxString& iconName);
    ~ToolChildFrame() override;

    ToolParentFrame* GetToolParent() const { return toolParent; }
    wxMenuItem* GetMenuItem() const { return menuItem; }
    const wxString& GetTitle() const { return captionTitle; }
    void SetTitle(const wxString& text);

    void Activate();
    bool IsActive() const;
    // Gives the keyboard to the window's content unless it has it already:
    // to the control that had it last, else to the first one.
    void FocusContent();
    // Moves the window just enough that its caption can be grabbed in the
    // parent's client area as it is now.
    void KeepCaptionReachable();

    // Where the window goes in a client area of a given size (its outer
    // rectangle, -1 and sizes below zero as for the constructor). Until the
    // user arranges the windows the parent applies it again whenever its
    // client area changes size (ToolParentFrame::IsFollowingArea). By default
    // it is the place the window was created with.
    using PlaceRule = std::function<wxRect(const wxSize& area)>;
    // Takes the rule and places the window by it at once.
    void SetPlaceRule(PlaceRule rule);
    void ApplyPlaceRule();
    bool Show(bool show = true) override;

    // Where a point of the window (outer coordinates) is.
    enum Area {
        AREA_CLIENT,
        AREA_CAPTION,
        AREA_CLOSE_BOX,
        AREA_LEFT,
        AREA_RIGHT,
        AREA_TOP,
        AREA_BOTTOM,
        AREA_TOP_LEFT,
        AREA_TOP_RIGHT,
        AREA_BOTTOM_LEFT,
        AREA_BOTTOM_RIGHT
    };
    Area HitTestArea(const wxPoint& point) const;
    wxRect GetCaptionRect() const;
    wxRect GetCloseBoxRect() const;
    // The smallest outer size a drag can give: the larger of the minimum size
    // and what caption and border need.
    wxSize GetDragMinimum() const;
    // A left-button press at the mouse position, also one that the toolkit
    // gave to a child: on the caption, the close box or the border it starts
    // the drag or the close-box click and returns true; in the client area it
    // does nothing and returns false.
    bool PressFrame();

    // Gives every child the client area.
    void LayoutContent();

    wxPoint GetClientAreaOrigin() const override;
    void AddChild(wxWindowBase* child) override;

  protected:
    void DoGetClientSize(int* width, int* height) const override;
    void DoSetClientSize(int width, int height) override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

    // The tool windows' close handling: veto when possible, hide, uncheck.
    void OnClose(wxCloseEvent& event);

  private:
    enum Drag { DRAG_NONE, DRAG_MOVE, DRAG_RESIZE, DRAG_CLOSE_BOX };

    void OnPaint(wxPaintEvent& event);
    // Whether the content, filling the client area, covers all of an area of the window.
    bool ContentCovers(const wxRegion& area) const;
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    wxPoint MouseInOuter() const;
    void EndDrag();
    void MoveTo(const wxPoint& delta);
    void ResizeTo(const wxPoint& delta);
    void SetCloseBoxHot(bool hot);
    // A wanted outer rectangle with the layer's choices for -1 and sizes below zero.
    wxRect ResolvePlace(const wxRect& wanted);

    ToolParentFrame* toolParent;
    wxMenuItem* menuItem;
    wxString captionTitle;
    // The title's size in the caption's font; wxDefaultSize until measured.
    wxSize captionTextSize = wxDefaultSize;
    wxBitmap captionIcon;
    PlaceRule placeRule;
    // The layer's choice for a position left to it, made once.
    wxPoint cascadePosition = wxDefaultPosition;
    Drag drag = DRAG_NONE;
    Area dragArea = AREA_CLIENT;
    wxPoint dragStartMouse;
    wxRect dragStartRect;
    bool closeBoxHot = false;
    // The control inside that had the keyboard focus last.
    wxWeakRef<wxWindow> lastFocus;
    wxDECLARE_EVENT_TABLE();
};

#endif
