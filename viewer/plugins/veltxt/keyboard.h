#pragma once

#include "clipboard.h"

namespace tamrel::veltxt {

/// WM_KEYDOWN: scrolls, and in caret mode moves the caret and selects.
void onKey(TextView& view, Copier& copier, int virtualKey);

}  // namespace tamrel::veltxt
