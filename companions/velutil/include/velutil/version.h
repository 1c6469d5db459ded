#pragma once

#include "velkrnl/version.h"

namespace tamrel {

// The handshake of velkrnl/version.h with this library.
TAMREL_API int Util_CheckVersion(const VERREC& caller, VersionMismatchProc onMismatch);

}  // namespace tamrel
