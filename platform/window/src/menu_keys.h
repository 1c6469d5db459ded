#pragma once

#include "window/types.h"

class QKeyEvent;

namespace tamrel::window {

// If the key is the shortcut of an item in the window's menu bar, lets the window bring that menu up to date.
void prepareMenuShortcut(HWND window, const QKeyEvent& key);

}  // namespace tamrel::window
