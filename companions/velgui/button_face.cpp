#include "velgui/button_face.h"

namespace tamrel {

void Gui_DrawButtonFace(Canvas& canvas, const Rect& area, bool pressed) {
    constexpr int kPressedTint = 25;
    constexpr int kEdgeShade = 22;
    if (area.empty()) return;

    const Color face = GetSysColor(COLOR_BTNFACE);
    canvas.fill(area, blend(face, GetSysColor(COLOR_BTNTEXT), kEdgeShade));
    canvas.fill({area.left, area.top, area.right - 1, area.bottom - 1},
                pressed ? blend(face, GetSysColor(COLOR_HIGHLIGHT), kPressedTint) : face);
}

}  // namespace tamrel
