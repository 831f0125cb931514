#include "ToolPlacement.h"

#include <algorithm>

#include "ToolChildFrame.h"

namespace {
const int kBorder = ToolChildFrame::kBorder;
const int kCaptionHeight = ToolChildFrame::kCaptionHeight;

int CaptionWidth(const wxRect& window) {
    return std::max(window.width - 2 * kBorder, 0);
}
}  // namespace

wxSize LimitToolSize(const wxSize& size) {
    return wxSize(std::clamp(size.x, kMinimumToolSize.x, kMaximumToolSize.x),
                  std::clamp(size.y, kMinimumToolSize.y, kMaximumToolSize.y));
}

bool IsToolCaptionReachable(const wxRect& window, const wxSize& area) {
    return ReachableToolPosition(window, area) == window.GetPosition();
}

wxPoint ReachableToolPosition(const wxRect& window, const wxSize& area) {
    if (area.x <= 0 || area.y <= 0) return window.GetPosition();
    const int captionWidth = CaptionWidth(window);
    const int stripWidth = std::min(kReachableCaption.x, captionWidth);
    const int stripHeight = kReachableCaption.y;
    wxPoint position = window.GetPosition();
    // Each limit keeps a strip of the caption inside one edge; where the area
    // is too small for both, the top and the left edge win.
    position.x = std::min(position.x, area.x - kBorder - stripWidth);
    position.x = std::max(position.x, stripWidth - kBorder - captionWidth);
    position.y = std::min(position.y, area.y - kBorder - stripHeight);
    position.y = std::max(position.y, stripHeight - kBorder - kCaptionHeight);
    return position;
}
