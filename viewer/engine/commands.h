#pragma once

// What the engine does for the user: the menu commands, and the dialogs behind them.

#include "viewer/errors.h"
#include "window/font.h"
#include "window/types.h"

namespace tamrel::viewer {

/// Carries out a ViewerCommand; any other number is ignored.
void runCommand(HWND viewer, int command);

/// VWM_SETFONT: takes the font, or without one asks the user. Answers -1 when the user cancels.
LRESULT changeFont(HWND viewer, const Font* font);

/// VWM_SELECTVIEWER.
ViewerStatus selectCurrentViewer(HWND viewer);

/// These need the scale layer's dialogs, and do nothing unless that is loaded.
void selectFields(HWND viewer);
void selectQuery(HWND viewer);
void selectSort(HWND viewer);

}  // namespace tamrel::viewer
