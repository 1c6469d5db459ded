#pragma once

// Nothing in the suite restarts a machine. The wish is recorded, for the host to pass on to its user.

#include "base/export.h"

namespace tamrel {

enum class Reset { kNone, kRestartWindows, kReboot };

TAMREL_API void requestReset(Reset kind);
/// The most thorough one that this process has asked for.
TAMREL_API Reset requestedReset();

}  // namespace tamrel
