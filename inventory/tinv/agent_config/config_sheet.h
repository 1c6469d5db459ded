// The tabbed dialog that edits the agents' settings.
#pragma once

#include "window/types.h"

namespace tamrel::tinv {

/// OK saves the page in front and every page that was changed.
void editAgentConfig(HWND owner);

}  // namespace tamrel::tinv
