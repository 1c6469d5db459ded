#pragma once

// Putting a file into a viewer window, and taking it out again.

#include "window/atoms.h"
#include "window/types.h"

namespace tamrel::viewer {

/// VWM_VIEWFILE and VWM_SETPARSER. Both answer a status, or what the display answers to the file.
LRESULT viewFile(HWND viewer, WPARAM wParam, LPARAM lParam);
LRESULT switchParser(HWND viewer, Atom parser);

/// Drops the plug-ins, and deletes the file if it was a temporary one.
void endView(HWND viewer);

}  // namespace tamrel::viewer
