#pragma once

#include "window/dialog.h"

namespace tamrel {

// For onInit: centres the dialog across the screen, with a third of the free height above it.
inline void placeHighOnScreen(Dialog& dialog) {
    const Rect rect = GetWindowRect(dialog.handle());
    dialog.moveTo({(GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2,
                   (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 3});
}

}  // namespace tamrel
