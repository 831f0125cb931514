/*
 * Computes a tool window's starting rectangle from fractions of the client area, less a small
 * margin.
 */
#include "DefaultToolGeometry.h"

wxRect DefaultToolGeometry(ToolKind kind, const wxSize& clientArea, int memory, int memoryCount) {
    const int w = clientArea.x, h = clientArea.y;
    switch (kind) {
        case ToolKind::Action:
            return wxRect(w / 3 + 4, 4, w / 3 - 8, h / 4 - 8);
        case ToolKind::Settings:
            return wxRect(w / 3 + 4, h / 4 + 4, w / 3 - 8, h / 4 - 8);
        case ToolKind::BitAlias:
            return wxRect(w / 3 + 4, 2 * (h / 4) + 4, w / 3 - 8, h / 4 - 8);
        case ToolKind::Hint:
            return wxRect(2 * (w / 3) + 4, 4, w / 3 - 12, h / 2);
        case ToolKind::Log:
            return wxRect(4, 3 * (h / 4) + 4, w - 12, h / 4 - 12);
        case ToolKind::Memory: {
            // With h = 800 and two memories, share is 600 / 2 = 300, so index 1 starts at y = 304
            // and is 292 high.
            const int share = (3 * (h / 4)) / (memoryCount > 0 ? memoryCount : 1);
            return wxRect(4, memory * share + 4, w / 3 - 8, share - 8);
        }
    }
    return wxRect();
}
