/*
 * Sends each message from WM_USER up to the viewer's parent, packed as an MSG, and returns its
 * answer; DefWindowProc handles those below.
 */
#include "display.h"

#include "viewer/plugin.h"

namespace tamrel {

const VERREC* VWRPLUGINVERSION() {
    static constexpr VERREC kVersion{.major = DISPLAY_MAJOR, .build = 1};
    return &kVersion;
}

LRESULT VWRDSPCLSPROC(HWND viewer, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message < WM_USER) return DefWindowProc(viewer, message, wParam, lParam);
    const MSG asked{viewer, message, wParam, lParam};
    return SendMessage(GetParent(viewer), kAnswerForDisplay, 0, toParam(&asked));
}

}  // namespace tamrel
