// The program's icons, drawn in code: ICON_APP for the main frame and one
// 32 x 32 picture per tool window (ICON_ACT, ICON_ALI, ICON_HLP, ICON_LOG,
// ICON_SET, ICON_MEM).
#ifndef BEXIL_TOOL_ICONS_H
#define BEXIL_TOOL_ICONS_H

#include <wx/icon.h>
#include <wx/image.h>

const int kToolIconSize = 32;

// The 32 x 32 picture with alpha; an invalid image for an unknown name.
wxImage ToolIconImage(const wxString& name);
wxIcon ToolIcon(const wxString& name);

#endif
