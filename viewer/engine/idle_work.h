#pragma once

// The slots of windows that want a tick while the user does nothing. Each call answers whether it could.

#include "viewer/viewer.h"

namespace tamrel::viewer {

bool queryIdleSlot(VWRIDLESLOT& record);
/// Replaces the slot of the same window and task, if there is one.
bool addIdleSlot(const VWRIDLESLOT& record);
bool removeIdleSlot(const VWRIDLESLOT& record);

}  // namespace tamrel::viewer
