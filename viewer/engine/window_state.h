#pragma once

// What the engine keeps for each viewer window.

#include "base/bytes.h"
#include "viewer/file_info.h"

namespace tamrel::viewer {

/// The plug-ins see the base, and through it the stream block.
struct WindowState : VWRFILEINFO {
    VWRSTREAMBLOCK stream;
    Bytes requestData;
};

/// Null for a window that has none. A message to a plug-in or a dialog may destroy the window, and with it
/// the state, so fetch it anew after either.
WindowState* stateOf(HWND viewer);

Font defaultViewFont();

}  // namespace tamrel::viewer
