#pragma once

#include "text_view.h"

namespace tamrel::veltxt {

/// Puts the selected text on the clipboard, with CR LF after each of its lines. Beeps when there is none.
void copySelection(TextView& view);

}  // namespace tamrel::veltxt
