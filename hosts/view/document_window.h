#pragma once

#include "viewer/file_info.h"
#include "window/window.h"

namespace tamrel::view {

/// Opens a window in the MDI client, filled by a viewer window that is given the request. 0 on failure.
HWND openDocumentWindow(HWND client, const VWRREQUEST& request);

/// The viewer window inside a document window; 0 for none.
HWND viewerOf(HWND document);

}  // namespace tamrel::view
