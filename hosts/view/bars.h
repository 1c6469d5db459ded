#pragma once

// The frame's toolbar and status bar.

#include <span>

#include "window/types.h"

namespace tamrel::view {

/// With buttons for these commands of the frame's menu.
void addToolbar(HWND frame, std::span<const int> commands);

/// Gives the window whose text the status bar shows.
HWND addStatusBar(HWND frame);

/// Shows and places both as the viewer's settings say.
void arrangeBars(HWND frame);

}  // namespace tamrel::view
