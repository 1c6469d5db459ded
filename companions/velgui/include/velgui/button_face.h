#pragma once

#include "base/export.h"
#include "window/drawing.h"

namespace tamrel {

// Draws the background of a heading in a grid: a face in the desktop's colours with a line along its right
// and bottom edges, so that neighbours join up.
TAMREL_API void Gui_DrawButtonFace(Canvas& canvas, const Rect& area, bool pressed = false);

}  // namespace tamrel
