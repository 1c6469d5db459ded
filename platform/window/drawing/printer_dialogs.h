// The question that a driver asks as a document starts.
#pragma once

#include "drawing/print_drivers.h"

namespace tamrel::window {

// Nothing when the user cancels.
std::optional<std::string> askForOutputFile(HWND owner, const PrintOrder& order);

}  // namespace tamrel::window
