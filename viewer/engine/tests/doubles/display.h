#pragma once

#include "window/messages.h"

namespace tamrel {

/// The fake display has the viewer's parent answer the engine's messages; lParam is the MSG.
constexpr UINT kAnswerForDisplay = WM_USER + 500;

}  // namespace tamrel
