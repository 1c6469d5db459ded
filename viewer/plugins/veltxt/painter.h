#pragma once

#include "text_view.h"
#include "window/drawing.h"

namespace tamrel::veltxt {

/// Draws the view's page, with its selection, over the whole window.
void paint(TextView& view, Canvas& canvas);

}  // namespace tamrel::veltxt
