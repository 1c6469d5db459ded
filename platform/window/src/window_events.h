// Turns what happens to a window's widgets into its messages.
#pragma once

namespace tamrel::window {

// Called once, when Qt has started.
void watchWindows();

// Whether every top-level window agrees to WM_QUERYENDSESSION.
bool mayEndSession();

}  // namespace tamrel::window
