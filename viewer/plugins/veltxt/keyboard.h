#pragma once

#include "text_view.h"

namespace tamrel::veltxt {

/// WM_KEYDOWN: scrolls, and in caret mode moves the caret and selects.
void onKey(TextView& view, int virtualKey);

}  // namespace tamrel::veltxt
